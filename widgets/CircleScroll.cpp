/*
 * Slides a row of items sideways and reorders its children so that the row does not run out.
 * ToNext and ToPre only raise a direction flag; Update then wraps the row and moves it by a
 * time-based step until one item width is covered. OnCreate must run first, since the item list
 * and width it records decide whether anything can move.
 */
#include "widgets/CircleScroll.h"

#include "engine/core/Time.h"
#include "engine/core/UINode.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "widgets/GroupNode.h"

void CircleScroll::Reflect(Fields& f) {
    f.Add("Content", &CircleScroll::Content);
    f.Add("Speed", &CircleScroll::Speed);
    f.Require("Content", "the HorizontalLayoutGroup whose node slides and holds the items");
}

UINode* CircleScroll::container() {
    return GroupNode(*this, Content.Get(), "Content", "the carousel does not move", mReported);
}

void CircleScroll::OnCreate() {
    UINode* box = container();
    if (!box) return;
    for (Node* child : box->Children())
        if (child->Owner().ActiveSelf())
            if (UINode* ui = child->AsUI()) mChilds.emplace_back(ui);
    mItemSize = mChilds.empty() ? 0 : mChilds.front()->SizeDelta.x;
    box->AnchoredPosition.x = 0;
}

bool CircleScroll::ToNext() {
    return startMove(mRightMove);
}

bool CircleScroll::ToPre() {
    return startMove(mLeftMove);
}

bool CircleScroll::startMove(bool& direction) {
    if (IsMoving() || !canMove()) return false;
    direction = true;
    // slide leaves the old count behind when it ends, so a new move has to clear it.
    mMoveCount = 0;
    return true;
}

void CircleScroll::SetIndex(int i) {
    if (UINode* box = container()) box->AnchoredPosition.x = mItemSize * static_cast<float>(i);
}

void CircleScroll::Update() {
    UINode* box = container();
    if (!box || !canMove()) return;
    wrap(*box);
    slide(*box);
}

void CircleScroll::wrap(UINode& box) {
    const size_t count = box.ChildCount();
    if (count == 0) return;
    const float n = static_cast<float>(mChilds.size());
    float x = box.AnchoredPosition.x;
    // With 5 items of width 100 the window is -400 to -100: x = 0 becomes -100 as the last child
    // goes to the front, the shift making up for the reordering.
    if (x > -mItemSize) {
        box.Child(count - 1).SetAsFirstSibling();
        x -= mItemSize;
    } else if (x < mItemSize * (1 - n)) {
        box.Child(0).SetAsLastSibling();
        x += mItemSize;
    }
    box.AnchoredPosition.x = x;
}

void CircleScroll::slide(UINode& box) {
    if (!IsMoving()) return;
    const bool next = mRightMove; // only one move runs at a time
    const float step = Time::DeltaTime() * Speed;
    // For a width of 100 and steps of 60, the first frame moves 60 and the second 100 - (120 - 60)
    // = 40.
    mMoveCount += step;
    float distance = step;
    if (Speed <= 0 || mMoveCount > mItemSize) {
        // Only the rest of the item: the whole move covers exactly one width.
        distance = mItemSize - (mMoveCount - step);
        mRightMove = mLeftMove = false;
    }
    box.AnchoredPosition.x += next ? -distance : distance;
}
