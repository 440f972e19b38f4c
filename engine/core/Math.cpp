#include "engine/core/Math.h"

#include <glm/gtc/matrix_transform.hpp>

namespace {
constexpr float kTiny = 1e-12f;
}

Vec2 Vec2::Normalized() const {
    const float len = Length();
    return len > kTiny ? Vec2(*this / len) : Vec2::Zero();
}

Vec2 Vec2::Lerp(Vec2 a, Vec2 b, float t) { return LerpUnclamped(a, b, math::Clamp01(t)); }

Vec3 Vec3::Normalized() const {
    const float len = Length();
    return len > kTiny ? Vec3(*this / len) : Vec3::Zero();
}

Vec3 Vec3::Lerp(const Vec3& a, const Vec3& b, float t) { return LerpUnclamped(a, b, math::Clamp01(t)); }

Rgba Rgba::Lerp(const Rgba& x, const Rgba& y, float t) {
    t = math::Clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

namespace math {

Quat QuatFromEuler(const Vec3& degrees) {
    const Quat qx = glm::angleAxis(degrees.x * Deg2Rad, glm::vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(degrees.y * Deg2Rad, glm::vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(degrees.z * Deg2Rad, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

Vec3 EulerFromQuat(const Quat& q) {
    // Inverse of yaw * pitch * roll (Y * X * Z).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]
    const float sinX = -m[2][1];
    float x, y, z;
    if (std::fabs(sinX) < 0.99999f) {
        x = std::asin(glm::clamp(sinX, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        x = sinX > 0 ? Pi * 0.5f : -Pi * 0.5f;
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.0f);
        if (deg < 0.0f) deg += 360.0f;
        if (deg >= 360.0f) deg -= 360.0f;
        return deg;
    };
    return {wrap(x * Rad2Deg), wrap(y * Rad2Deg), wrap(z * Rad2Deg)};
}

Quat QuatAngleAxis(float degrees, const Vec3& axis) {
    const Vec3 n = axis.Normalized();
    if (n.SqrLength() == 0.0f) return Quat(1, 0, 0, 0);
    return glm::angleAxis(degrees * Deg2Rad, glm::vec3(n));
}

Quat QuatLookRotation(const Vec3& forward, const Vec3& up) {
    const Vec3 f = forward.Normalized();
    if (f.SqrLength() == 0.0f) return Quat(1, 0, 0, 0);
    Vec3 u = up.Normalized();
    if (std::fabs(Vec3::Dot(f, u)) > 0.9999f) {
        // Looking straight along up: borrow world forward (or right) as the reference up.
        u = std::fabs(f.z) < 0.9f ? Vec3::Forward() : Vec3::Right();
        if (Vec3::Dot(f, up) > 0.0f) u = -u;
    }
    const Vec3 r = Vec3::Cross(u, f).Normalized();
    const Vec3 u2 = Vec3::Cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u2;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

} // namespace math
