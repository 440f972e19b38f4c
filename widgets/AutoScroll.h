#pragma once
// A ticker: a vertical list that scrolls itself up one item at a time. After Play it rests StayTimePerUnit
// seconds, then moves up by its first item's height in TransTime seconds; the item that left goes to the
// child buffer, Change is told (the owner adds the next item there) and the container snaps back to where it
// was at creation. While moving, each child's scale falls from 1 on the focus line (the container's middle)
// to 0 at ScaleFactor units from it.
//
// Beyond the basic rule: a move with no live child ends at once; a TransTime of 0 or less, or a first item
// of no height, scrolls the item out in the first moving frame; a ScaleFactor of 0 or less shows every child
// at scale 1. The item recycled is the first live one in sibling order, so an owner that adds nothing from
// Change still sees the next item leave next.

#include "engine/core/Any.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "widgets/ChildBuffer.h"

#include <functional>

class UINode;
class VerticalLayoutGroup;

class AutoScroll : public Component {
public:
    enum class State { Stay = 0, Transfer = 1 };
    using ChangeCallBack = std::function<void(AutoScroll& scroll)>;
    using OnAddChildCallBack = std::function<void(Handle<Node> item, Any param)>;

    Handle<VerticalLayoutGroup> Content; // the container that scrolls; its Spacing is read
    float StayTimePerUnit = 2;           // seconds of rest between two moves
    float TransTime = 0.5f;              // seconds a move by one item takes
    float ScaleFactor = 500;             // distance from the focus line at which a child's scale reaches 0
    ChangeCallBack Change;               // after each item has scrolled out

    /// Takes the oldest buffered child or a copy of `itemExample`, fills it through `callBack` and appends
    /// it; the container keeps its size.
    void AddChildWithOutResizeContent(Node& itemExample, OnAddChildCallBack callBack, Any param);
    /// Fits the container's height to the live children; the children are rescaled at the end of the frame,
    /// once the layout group has placed them.
    void ResizeContent();
    void ClearChilds();
    /// Starts (or, while resting, restarts) the rest; ignored while moving.
    void Play();

    [[nodiscard]] State CurState() const noexcept { return mState; }
    [[nodiscard]] const LiveChildren& Childs() const noexcept { return mChilds; }
    [[nodiscard]] const BufferedChildren& ChildsBuffer() const noexcept { return mChildsBuffer; }

    void OnCreate() override;
    void Update() override;

    static void Reflect(Fields& f);

private:
    /// The container's node, or null (reported once) when Content is missing or not on a UI node.
    [[nodiscard]] UINode* container();
    void transfer(UINode& box);
    void recycleFirst(UINode& box);
    void rescaleChilds(const UINode& box);
    Routine rescaleAtEndOfFrame();

    LiveChildren mChilds;
    BufferedChildren mChildsBuffer;
    bool mIsPlaying = false;
    float mTimeCount = 0;
    State mState = State::Stay;
    Vec2 mStartPos;
    bool mReported = false;
};

GAME_ENUM_NAMES(AutoScroll::State, {"Stay", 0}, {"Transfer", 1})
