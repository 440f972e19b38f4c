#pragma once
// A bounded carousel moved by swiping: a press and release on it further apart than `offset` screen pixels
// slide its own node to the next item (a swipe to the left) or the previous one, at `speed` units a second,
// stopping at the first and the last item. A finished move lands exactly on (-item width × index, 0).
// Items are taken to be as wide as the first child at creation.
//
// Beyond the basic rule: with no children nothing moves; a `speed` of 0 or less makes a move land in one
// frame.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/PointerEvents.h"

#include <vector>

class UINode;

class CircleScroll2 : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    float offset = 2;  // screen pixels a swipe must exceed
    float speed = 500; // units a second

    [[nodiscard]] int Index() const noexcept { return newIndex; }
    [[nodiscard]] bool IsMoving() const noexcept { return isLeftMove || isRightMove; }

    void OnCreate() override;
    void Update() override;
    void OnPointerDown(PointerEventData& data) override;
    /// Decides on a move; a swipe to the left logs the current and the last index first.
    void OnPointerUp(PointerEventData& data) override;

    static void Reflect(Fields& f);

private:
    void slide(UINode& own);

    Handle<UINode> rt;        // the own node: it slides, its children are the items
    float startX = 0;         // pointer x at the last press, pixels
    float endX = 0;           // pointer x at the last release, pixels
    bool isLeftMove = false;  // to the previous item
    bool isRightMove = false; // to the next item
    int newIndex = 0;
    float mMoveCount = 0;
    float ItemSizeX = 0;
    int mMaxIndex = 0;
    std::vector<Handle<UINode>> mChilds; // every child at creation, active or not
};
