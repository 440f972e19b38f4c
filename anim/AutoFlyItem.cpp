/*
 * Moves a node in two phases from one Update: a hop read off two curves, then a homing flight.
 * StartJump records the time and place the hop is measured from, jump hands over to fly once
 * Duration has passed, and fly finishes through endFlight. Both phases go through PositionOf and
 * SetPositionOf, so the same arithmetic serves UI nodes and others.
 */
#include "anim/AutoFlyItem.h"

#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/UINode.h"

#include <string>

void AutoFlyItem::Reflect(Fields& f) {
    f.Add("CurState", &AutoFlyItem::CurState);
    f.Add("Target", &AutoFlyItem::Target);
    f.Add("Speed", &AutoFlyItem::Speed);
    f.Add("XJumpCurve", &AutoFlyItem::XJumpCurve);
    f.Add("XJumpScale", &AutoFlyItem::XJumpScale);
    f.Add("YJumpCurve", &AutoFlyItem::YJumpCurve);
    f.Add("YJumpScale", &AutoFlyItem::YJumpScale);
    f.Add("Duration", &AutoFlyItem::Duration);
}

Vec3 AutoFlyItem::PositionOf(const Node& node) {
    if (const UINode* ui = node.AsUI()) {
        const Vec2 p = ui->PivotScreenPoint();
        return {p.x, p.y, node.Position().z};
    }
    return node.Position();
}

void AutoFlyItem::SetPositionOf(Node& node, const Vec3& position) {
    // A UI node takes only x and y; position.z is dropped here.
    if (UINode* ui = node.AsUI()) {
        ui->MovePivotTo({position.x, position.y});
        return;
    }
    node.SetPosition(position);
}

void AutoFlyItem::StartJump() {
    CurState = State::Jump;
    mJumpStartTime = Time::RealTime();
    mJumpStartPos = PositionOf(GetNode());
}

void AutoFlyItem::Update() {
    switch (CurState) {
    case State::None:
        return;
    case State::Jump:
        jump();
        return;
    case State::Fly:
        fly();
        return;
    }
    // Reached only by a number that is none of the three states. The state is left as it is, so
    // each further Update logs again.
    const auto value = static_cast<int>(CurState);
    const std::string* name = EnumInfoOf(static_cast<State*>(nullptr)).NameOf(value);
    Log::Error("incorrect state :" + (name ? *name : std::to_string(value)));
}

void AutoFlyItem::jump() {
    const float e = Time::RealTime() - mJumpStartTime;
    const Vec3 at = PositionOf(GetNode());
    // Offsets count from the recorded start, not from the current place, so they do not add up
    // over frames: a curve value of 0.5 at scale 100 is 50 units from the start.
    SetPositionOf(GetNode(), {XJumpCurve.Evaluate(e) * XJumpScale + mJumpStartPos.x,
                              YJumpCurve.Evaluate(e) * YJumpScale + mJumpStartPos.y, at.z});
    if (Duration <= Time::RealTime() - mJumpStartTime) {
        CurState = State::Fly;
        // Switches off the overshoot test in fly until a distance of this flight is stored; one
        // left from a reused item's earlier flight could end the new one at once.
        mLastDistance = -1;
    }
}

void AutoFlyItem::fly() {
    const Node* target = Target.Get();
    if (!target) {
        // Nowhere to go: end here, so a group gets its item back instead of holding it in flight for ever.
        if (!mTargetReported)
            ReportContentError(*this, "Target", "is not set; the item ends its flight where it is");
        mTargetReported = true;
        endFlight();
        return;
    }
    const Vec3 own = PositionOf(GetNode());
    const Vec3 to = PositionOf(*target);
    const float d = Vec3::Distance(to, own);
    // The second test catches a step past the target: from 150 away, a step of 400 lands 250
    // beyond it, and 250 > 150 ends the flight.
    if (d < kArriveDistance || (mLastDistance > 0 && d > mLastDistance)) {
        endFlight();
        return;
    }
    const Vec3 dir = Vec3(to - own).Normalized();
    SetPositionOf(GetNode(), own + dir * (Speed * Time::DeltaTime()));
    mLastDistance = d;
}

void AutoFlyItem::endFlight() {
    // Set before the callback, so a StartJump made inside it is not overwritten.
    CurState = State::None;
    if (OnEnd) OnEnd(Handle<Node>(&GetNode()));
}
