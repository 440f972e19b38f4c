/*
 * Runs a vertical list through a two-state cycle stepped by Update: at rest a timer counts up, and
 * in a move the container slides up until its first item has gone by. That item passes from the
 * live children to the buffer, from which a later add can take it back. The timer counts rest
 * only; a move ends by the container's distance from mStartPos, so OnCreate must have recorded
 * that position first.
 */
#include "widgets/AutoScroll.h"

#include "engine/core/ContentError.h"
#include "engine/core/Time.h"
#include "engine/core/UINode.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <algorithm>
#include <cmath>

void AutoScroll::Reflect(Fields& f) {
    f.Add("Content", &AutoScroll::Content);
    f.Add("StayTimePerUnit", &AutoScroll::StayTimePerUnit);
    f.Add("TransTime", &AutoScroll::TransTime);
    f.Add("ScaleFactor", &AutoScroll::ScaleFactor);
    f.Require("Content", "the VerticalLayoutGroup whose node scrolls and holds the items");
}

UINode* AutoScroll::container() const {
    return Content ? Content->GetSceneObject().GetUINode() : nullptr;
}

void AutoScroll::OnCreate() {
    if (const UINode* box = list_children::ContainerOf(*this, Content.Get()))
        mStartPos = box->AnchoredPosition;
}

void AutoScroll::AddChildWithOutResizeContent(Node& itemExample, const OnAddChildCallBack& callBack,
                                              const Any& param) {
    UINode* box = list_children::ContainerOf(*this, Content.Get());
    if (!box || RefuseCopyInto(*this, "Content", itemExample, *box)) return;
    list_children::Add(mChilds, mChildsBuffer, itemExample, *box, callBack, param,
                       {.Place = list_children::SiblingPlace::AfterCallBack});
}

void AutoScroll::ResizeContent() {
    UINode* box = list_children::ContainerOf(*this, Content.Get());
    if (!box) return;
    list_children::SetSizeAlong(*box, 1, list_children::LineLength(mChilds, 1, Content->Spacing));
    StartRoutine(rescaleAtEndOfFrame());
}

// Leaves the playing flag and the state alone: if the list is still empty at the next move, that
// move ends at once and the rest begins again.
void AutoScroll::ClearChilds() {
    list_children::Clear(mChilds, mChildsBuffer);
}

void AutoScroll::Play() {
    if (mState != State::Stay) return;
    mIsPlaying = true;
    mTimeCount = 0;
}

void AutoScroll::Update() {
    if (!mIsPlaying) return;
    UINode* box = container();
    if (!box) return;
    if (mState == State::Stay) {
        // The switch takes the frame that finds the rest over, without counting that frame's time.
        if (mTimeCount >= StayTimePerUnit) {
            mTimeCount = 0;
            mState = State::Transfer;
        } else {
            mTimeCount += Time::DeltaTime();
        }
        return;
    }
    transfer(*box);
}

void AutoScroll::transfer(UINode& box) {
    std::erase_if(mChilds, [](const Handle<Node>& child) { return !child; }); // destroyed by someone else
    const Node* firstNode = mChilds.empty() ? nullptr : mChilds.front().Get();
    const UINode* first = firstNode ? firstNode->AsUI() : nullptr;
    if (!first) {
        // Nothing to scroll: back to resting until the owner adds items.
        mTimeCount = 0;
        // mIsPlaying stays true, so an empty list tries again after each full rest without another
        // Play.
        mState = State::Stay;
        return;
    }
    const float h = first->SizeDelta.y;
    const bool instant = TransTime <= 0 || h <= 0;
    // An item 100 high with a TransTime of 0.5 moves at 200 units a second, about 3.3 units in a
    // frame of 1/60 s.
    if (!instant) box.AnchoredPosition.y += h / TransTime * Time::DeltaTime();
    rescaleChilds(box);
    if (instant || box.AnchoredPosition.y - mStartPos.y > h) recycleFirst(box);
}

void AutoScroll::recycleFirst(UINode& box) {
    // The first live child in sibling order: one recycled earlier and not taken back by Change stays first
    // among the container's children, inactive, and must not leave twice.
    Node* leaving = nullptr;
    for (Node* child : box.Children())
        if (std::find(mChilds.begin(), mChilds.end(), Handle<Node>(child)) != mChilds.end()) {
            leaving = child;
            break;
        }
    if (leaving) {
        leaving->Owner().SetActive(false);
        mChildsBuffer.emplace_back(*leaving);
        std::erase(mChilds, Handle<Node>(leaving));
    }
    if (Change) {
        // The call goes through a copy, so the callback may replace or clear Change while it runs.
        // The state is still Transfer here, so a Play from inside the callback is ignored.
        const ChangeCallBack call = Change;
        call(*this);
    }
    // Setting the start position outright also drops any overshoot of the last frame, so it can't
    // add up over many items.
    box.AnchoredPosition = mStartPos;
    mTimeCount = 0;
    mState = State::Stay;
}

void AutoScroll::rescaleChilds(const UINode& box) {
    // Children lie at negative y, hence the -y below. With a height of 400 and the container at 0
    // the focus is 200: a child at -200 gets scale 1, one at -450 with a ScaleFactor of 500 gets
    // 0.5, and from -700 down it is 0.
    const float focus = box.AnchoredPosition.y + box.SizeDelta.y * 0.5f;
    for (const Handle<Node>& handle : mChilds) {
        Node* child = handle.Get();
        if (!child) continue;
        float s = 1;
        if (ScaleFactor > 0) {
            const float y = child->AsUI() ? child->AsUI()->AnchoredPosition.y : 0.0f;
            s = std::max(0.0f, 1 - std::abs(-y - focus) / ScaleFactor);
        }
        child->SetLocalScale(Vec3(s, s, s));
    }
}

Routine AutoScroll::rescaleAtEndOfFrame() {
    co_await WaitEndOfFrame{};
    if (const UINode* box = container()) rescaleChilds(*box);
}
