/*
 * Turns a press and release into a one-item move and animates it. OnPointerDown keeps the start
 * position, OnPointerUp compares it with the end and raises a direction flag, and Update advances
 * the node until slide clears the flag and changes the index. OnCreate has to supply the node, the
 * item width and the last index beforehand.
 */
#include "widgets/CircleScroll2.h"

#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/UINode.h"

#include <string>

void CircleScroll2::Reflect(Fields& f) {
    f.Add("offset", &CircleScroll2::offset);
    f.Add("speed", &CircleScroll2::speed);
}

void CircleScroll2::OnCreate() {
    UINode* own = GetSceneObject().GetUINode();
    if (!own) {
        ReportContentError(*this, "is not on a UI node; the carousel does not move");
        return;
    }
    rt = Handle<UINode>(own);
    for (Node* child : own->Children())
        if (UINode* ui = child->AsUI()) mChilds.emplace_back(ui);
    ItemSizeX = mChilds.empty() ? 0 : mChilds.front()->SizeDelta.x;
    // Without children this is -1, so index 0 is not below it and no move to a next item starts.
    mMaxIndex = static_cast<int>(mChilds.size()) - 1;
}

void CircleScroll2::OnPointerDown(PointerEventData& data) {
    startX = data.Position.x;
}

void CircleScroll2::OnPointerUp(PointerEventData& data) {
    endX = data.Position.x;
    if (IsMoving()) return;
    const float d = startX - endX;
    // A press at x = 300 released at 200 gives d = 100, a swipe to the left.
    if (d > offset) {
        Log::Info(std::to_string(newIndex));
        Log::Info(std::to_string(mMaxIndex));
        // "Below the last" rather than "not the last": a carousel with no items has no index to move to.
        if (newIndex < mMaxIndex) isRightMove = true;
    }
    if (d < -offset && newIndex > 0) isLeftMove = true;
}

void CircleScroll2::Update() {
    if (UINode* own = rt.Get()) slide(*own);
}

void CircleScroll2::slide(UINode& own) {
    if (!IsMoving()) return;
    const bool next = isRightMove; // only one move runs at a time
    const float step = Time::DeltaTime() * speed;
    mMoveCount += step;
    // The step that would pass the width is not added: with width 100, going from index 1 to 2
    // ends at x = -200.
    if (speed <= 0 || mMoveCount > ItemSizeX) {
        isRightMove = isLeftMove = false;
        mMoveCount = 0;
        newIndex += next ? 1 : -1;
        // Exactly on the item, whatever the frame times were.
        own.AnchoredPosition = Vec2(-ItemSizeX * static_cast<float>(newIndex), 0);
        return;
    }
    own.AnchoredPosition.x += next ? -step : step;
}
