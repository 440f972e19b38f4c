#pragma once
// An endless carousel moved by code: ToNext / ToPre slide the container by one item width at Speed units a
// second. Every frame, before sliding, the row is kept endless: when the container drifts out of its window
// the last child moves to the front, or the first to the back, one child a frame. Items are taken to be as
// wide as the first active child at creation.
//
// Beyond the basic rule: a carousel with no active child or a first item of no width does nothing, and
// ToNext / ToPre refuse; a Speed of 0 or less makes a move cover the whole item in one frame.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <vector>

class HorizontalLayoutGroup;
class UINode;

class CircleScroll : public Component {
public:
    Handle<HorizontalLayoutGroup> Content; // its node slides; the node's children are the items
    float Speed = 1500;                    // units a second

    /// Starts a move to the next item (the container slides left); false, changing nothing, while moving.
    bool ToNext();
    /// Starts a move to the previous item (the container slides right); false while moving.
    bool ToPre();
    /// Puts the container at x = item width × i; the wrap of the next frames brings it back into its window.
    void SetIndex(int i);

    [[nodiscard]] bool IsMoving() const noexcept { return mLeftMove || mRightMove; }
    [[nodiscard]] float ItemSize() const noexcept { return mItemSize; }

    void OnCreate() override;
    void Update() override;

    static void Reflect(Fields& f);

private:
    /// The container's node, or null (reported once) when Content is missing or not on a UI node.
    [[nodiscard]] UINode* container();
    [[nodiscard]] bool canMove() const noexcept { return !mChilds.empty() && mItemSize > 0; }
    bool startMove(bool& direction);
    void wrap(UINode& box);
    void slide(UINode& box);

    std::vector<Handle<UINode>> mChilds; // the children active at creation, in order
    float mItemSize = 0;
    bool mLeftMove = false;  // to the previous item
    bool mRightMove = false; // to the next item
    float mMoveCount = 0;
    bool mReported = false;
};
