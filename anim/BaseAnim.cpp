#include "anim/BaseAnim.h"

#include "engine/core/Time.h"

GAME_REGISTER_COMPONENT(BaseAnim);

void BaseAnim::Reflect(Fields& f) {
    f.Add("Curve", &BaseAnim::Curve);
    f.Add("PlayOnAwake", &BaseAnim::PlayOnAwake);
}

std::optional<float> BaseAnim::sample(float startTime, float delay) const {
    // In 32-bit floats and in this order, so a start at the current step gives exactly 0.
    const float t = Time::PhysicsTime() - startTime - delay;
    if (!(t > 0)) return std::nullopt;
    return Curve.Evaluate(t);
}

Vec3 BaseAnim::pick(Vec3 current, Vec3 animated, bool x, bool y, bool z) {
    return {x ? animated.x : current.x, y ? animated.y : current.y, z ? animated.z : current.z};
}
