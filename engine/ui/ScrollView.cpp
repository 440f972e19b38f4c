#include "engine/ui/ScrollView.h"

#include "engine/core/ContentError.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kStopSpeed = 5.0f;     // pixels per second: a glide slower than this has ended
constexpr float kVelocityTime = 0.05f; // seconds the drag's speed is averaged over
constexpr float kRubber = 0.55f;       // how stiffly the ends resist a pull
constexpr float kSettled = 0.1f;       // pixels from an end where the spring back is done

/// A critically damped spring from `current` towards `target`, reached in about `time` seconds. Its decay
/// is a close fit of the exact exponential, so the path hardly depends on the frame times.
float springTo(float current, float target, float& velocity, float time, float dt) {
    time = std::max(time, 0.0001f);
    const float omega = 2.0f / time;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float next = target + (change + temp) * decay;
    // Never past the target: the spring brings the content to its end, not beyond it.
    if ((target - current > 0) == (next > target)) {
        next = target;
        velocity = 0;
    }
    return next;
}

} // namespace

void ScrollView::Reflect(Fields& f) {
    f.Add("Content", &ScrollView::Content);
    f.Require("Content", "the node that scrolls");
    f.Add("Viewport", &ScrollView::Viewport);
    f.Add("Horizontal", &ScrollView::Horizontal);
    f.Add("Vertical", &ScrollView::Vertical);
    f.Add("Movement", &ScrollView::Movement);
    f.Add("Elasticity", &ScrollView::Elasticity).Range(0, 10);
    f.Add("Inertia", &ScrollView::Inertia);
    f.Add("DecelerationRate", &ScrollView::DecelerationRate).Range(0, 1);
}

void ScrollView::Start() {
    if (!Content) ReportContentError(*this, "Content", "is not set; nothing scrolls");
}

bool ScrollView::extent(Extent& out) const {
    const UINode* content = Content.Get();
    const UINode* view = Viewport ? Viewport.Get() : GetSceneObject().GetUINode();
    if (!content || !view) return false;
    const Rect c = content->ScreenRect();
    const Rect v = view->ScreenRect();
    out.Offset = {v.x - c.x, (c.y + c.height) - (v.y + v.height)};
    out.Max = {std::max(0.0f, c.width - v.width), std::max(0.0f, c.height - v.height)};
    out.View = {v.width, v.height};
    return true;
}

void ScrollView::moveTo(const Extent& now, Vec2 offset) {
    UINode* content = Content.Get();
    if (!content) return;
    const Vec2 step = offset - now.Offset;
    // Further along is further left and further up.
    content->MovePivotTo(content->PivotScreenPoint() + Vec2(-step.x, step.y));
}

Vec2 ScrollView::NormalizedPosition() const {
    Extent e;
    if (!extent(e)) return {};
    return {e.Max.x > 0 ? e.Offset.x / e.Max.x : 0.0f, e.Max.y > 0 ? e.Offset.y / e.Max.y : 0.0f};
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
    Extent e;
    if (!extent(e)) return;
    moveTo(e, {std::clamp(position.x, 0.0f, 1.0f) * e.Max.x, std::clamp(position.y, 0.0f, 1.0f) * e.Max.y});
    mVelocity = {};
    if (mDragging) {
        // A drag in progress goes on from the new place.
        if (extent(e)) mDragOffsetStart = mLastDragOffset = e.Offset;
    }
}

float ScrollView::pulled(float raw, float max, float view) const {
    if (Movement == MovementType::Unrestricted) return raw;
    if (Movement == MovementType::Clamped) return std::clamp(raw, 0.0f, max);
    // Past an end the content follows ever less, and never by a whole viewport.
    const auto resist = [view](float past) {
        return view > 0 ? (1.0f - 1.0f / (past * kRubber / view + 1.0f)) * view : 0.0f;
    };
    if (raw < 0) return -resist(-raw);
    if (raw > max) return max + resist(raw - max);
    return raw;
}

float ScrollView::unpulled(float shown, float max, float view) const {
    if (Movement != MovementType::Elastic || view <= 0) return shown;
    const auto undo = [view](float past) {
        past = std::min(past, view * 0.999f);
        return past * view / ((view - past) * kRubber);
    };
    if (shown < 0) return -undo(-shown);
    if (shown > max) return max + undo(shown - max);
    return shown;
}

void ScrollView::glide(float& offset, float& velocity, float max, float dt) const {
    const bool outside = offset < 0 || offset > max;
    if (Movement == MovementType::Elastic && outside) {
        const float end = offset < 0 ? 0.0f : max;
        offset = springTo(offset, end, velocity, Elasticity, dt);
        if (std::abs(offset - end) < kSettled && std::abs(velocity) < kStopSpeed) {
            offset = end;
            velocity = 0;
        }
        return;
    }
    if (!Inertia || velocity == 0) {
        velocity = 0;
    } else {
        // Speed falls by DecelerationRate each second: v(t) = v0 rate^t, and the distance is its integral.
        const float rate = DecelerationRate;
        if (rate <= 0) {
            velocity = 0;
        } else if (rate >= 1) {
            offset += velocity * dt;
        } else {
            const float kept = std::pow(rate, dt);
            offset += velocity * (kept - 1.0f) / std::log(rate);
            velocity *= kept;
        }
        if (std::abs(velocity) < kStopSpeed) velocity = 0;
    }
    if (Movement == MovementType::Clamped && (offset < 0 || offset > max)) {
        offset = std::clamp(offset, 0.0f, max);
        velocity = 0;
    }
}

void ScrollView::Update() {
    Extent e;
    if (!extent(e)) return;
    const float dt = GetScene().GetClock().DeltaTime();
    if (mDragging) {
        // A frame without movement while held slows the measured speed down: the pointer has stopped.
        if (!mDraggedThisFrame && dt > 0) mVelocity = mVelocity * std::exp(-dt / kVelocityTime);
        mDraggedThisFrame = false;
        return;
    }
    if (dt <= 0) return;
    Vec2 offset = e.Offset;
    for (int axis = 0; axis < 2; ++axis) {
        float& o = axis == 0 ? offset.x : offset.y;
        float& v = axis == 0 ? mVelocity.x : mVelocity.y;
        const float max = axis == 0 ? e.Max.x : e.Max.y;
        // An axis the pointer does not move is the designer's to place.
        if (!moves(axis)) {
            v = 0;
            continue;
        }
        glide(o, v, max, dt);
    }
    if (offset != e.Offset) moveTo(e, offset);
}

void ScrollView::OnDisable() {
    mDragging = false;
    mVelocity = {};
}

void ScrollView::OnInitializePotentialDrag(PointerEventData&) {
    // A finger on a gliding list stops it.
    mVelocity = {};
}

void ScrollView::OnBeginDrag(PointerEventData& data) {
    Extent e;
    if (!extent(e)) return;
    mDragging = true;
    mDraggedThisFrame = false;
    mVelocity = {};
    // From the press: the point of the content under the finger stays under it, threshold included.
    mDragPointerStart = data.PressPosition;
    mDragOffsetStart = {unpulled(e.Offset.x, e.Max.x, e.View.x), unpulled(e.Offset.y, e.Max.y, e.View.y)};
    mLastDragOffset = e.Offset;
}

void ScrollView::OnDrag(PointerEventData& data) {
    Extent e;
    if (!mDragging || !extent(e)) return;
    const Vec2 moved = data.Position - mDragPointerStart;
    Vec2 offset = e.Offset;
    if (Horizontal) offset.x = pulled(mDragOffsetStart.x - moved.x, e.Max.x, e.View.x);
    if (Vertical) offset.y = pulled(mDragOffsetStart.y + moved.y, e.Max.y, e.View.y);
    moveTo(e, offset);
    // The speed the content follows the pointer at, averaged over the last moments.
    const float dt = GetScene().GetClock().DeltaTime();
    if (dt > 0) {
        const Vec2 speed = (offset - mLastDragOffset) * (1.0f / dt);
        const float weight = 1.0f - std::exp(-dt / kVelocityTime);
        mVelocity = mVelocity + (speed - mVelocity) * weight;
    }
    mLastDragOffset = offset;
    mDraggedThisFrame = true;
}

void ScrollView::OnEndDrag(PointerEventData&) {
    mDragging = false;
    if (!Inertia) mVelocity = {};
}
