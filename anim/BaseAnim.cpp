/*
 * Gives the tweens their common clock and sampling. Starting stores the physics time, sample turns
 * the time since then into a curve value or nothing, and animate applies scale and axis flags to
 * it; the derived classes write the result to their property.
 */
#include "anim/BaseAnim.h"

#include "engine/core/Time.h"

void BaseAnim::Reflect(Fields& f) {
    f.Add("Curve", &BaseAnim::Curve);
    f.Add("PlayOnAwake", &BaseAnim::PlayOnAwake);
}

void BaseAnim::restart() {
    mIsPlaying = true;
    restartClock();
}

void BaseAnim::restartClock() {
    mStartTime = Time::PhysicsTime();
}

std::optional<float> BaseAnim::sample(float delay) const {
    // In 32-bit floats and in this order, so a start at the current step gives exactly 0.
    const float t = Time::PhysicsTime() - mStartTime - delay;
    // With start 2 and delay 0.5, time 2.5 gives nothing and 2.75 samples the curve at 0.25. The
    // negated test also turns away NaN.
    if (!(t > 0)) return std::nullopt;
    return Curve.Evaluate(t);
}

Vec3 BaseAnim::pick(Vec3 current, Vec3 animated, bool x, bool y, bool z) {
    return {x ? animated.x : current.x, y ? animated.y : current.y, z ? animated.z : current.z};
}

void AxisAnim::OnEnable() {
    if (PlayOnAwake) restartClock();
}

void AxisAnim::reflectAxes(Fields& f) {
    f.Add("DelayTime", &AxisAnim::DelayTime);
    f.Add("DoX", &AxisAnim::DoX);
    f.Add("DoY", &AxisAnim::DoY);
    f.Add("DoZ", &AxisAnim::DoZ);
}

std::optional<Vec3> AxisAnim::animate(const Vec3& current, const Vec3& scale, bool useZ) const {
    const std::optional<float> v = sample(DelayTime);
    if (!v) return std::nullopt;
    // With useZ false the current z is kept even if DoZ is ticked.
    return pick(current, scale * *v, DoX, DoY, DoZ && useZ);
}
