#include "engine/core/Math.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace {
// Lengths up to this count as zero, which keeps Normalized from dividing by nothing. A NaN length
// fails the comparison too and gives the zero vector.
constexpr float kTiny = 1e-12f;
}

Vec2 Vec2::Normalized() const {
    const float len = Length();
    return len > kTiny ? Vec2(*this / len) : Vec2::Zero();
}

Vec2 Vec2::Lerp(Vec2 a, Vec2 b, float t) {
    return LerpUnclamped(a, b, math::Clamp01(t));
}

Vec3 Vec3::Normalized() const {
    const float len = Length();
    return len > kTiny ? Vec3(*this / len) : Vec3::Zero();
}

Vec3 Vec3::Lerp(const Vec3& a, const Vec3& b, float t) {
    return LerpUnclamped(a, b, math::Clamp01(t));
}

Rgba Rgba::Lerp(const Rgba& x, const Rgba& y, float t) {
    t = math::Clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

namespace {

// Only double additions and multiplications (exact IEEE on every target) and floor: no library calls.
// x is reduced by quarter turns to |r| <= pi/4, where the series to x^13 / x^14 are good to about 1e-14.
void sinCos(float radians, float* sine, float* cosine) {
    constexpr double kTwoOverPi = 0.63661977236758134308;
    constexpr double kHalfPiHi = 1.5707963267341256; // pi/2 in two parts: k * kHalfPiHi is exact
    constexpr double kHalfPiLo = 6.0771005065061922e-11;
    const double x = radians;
    const double k = std::floor(x * kTwoOverPi + 0.5);
    const double r = (x - k * kHalfPiHi) - k * kHalfPiLo;
    const double r2 = r * r;
    const double s =
        r + r * r2 *
                (-1.0 / 6 + r2 * (1.0 / 120 +
                                  r2 * (-1.0 / 5040 + r2 * (1.0 / 362880 + r2 * (-1.0 / 39916800 +
                                                                                 r2 * (1.0 / 6227020800))))));
    const double c =
        1.0 +
        r2 * (-0.5 + r2 * (1.0 / 24 +
                           r2 * (-1.0 / 720 + r2 * (1.0 / 40320 + r2 * (-1.0 / 3628800 +
                                                                        r2 * (1.0 / 479001600 +
                                                                              r2 * (-1.0 / 87178291200)))))));
    // k mod 4 without a cast of k itself: an angle from content (1e30 degrees) is beyond any integer.
    const double q = std::fmod(k, 4.0);
    const int quadrant = std::isfinite(q) ? static_cast<int>(q < 0 ? q + 4 : q) & 3 : 0;
    const double sines[4] = {s, c, -s, -c};
    const double cosines[4] = {c, -s, -c, s};
    if (sine) *sine = static_cast<float>(sines[quadrant]);
    if (cosine) *cosine = static_cast<float>(cosines[quadrant]);
}

/// glm::angleAxis on our sine and cosine; `axis` is unit length.
Quat angleAxis(float radians, const glm::vec3& axis) {
    float s = 0.0f;
    float c = 1.0f;
    // A quaternion stores the cosine and sine of half the angle it turns by.
    sinCos(radians * 0.5f, &s, &c);
    return Quat(c, axis * s);
}

} // namespace

namespace math {

float Sin(float radians) {
    float s = 0.0f;
    sinCos(radians, &s, nullptr);
    return s;
}

float Cos(float radians) {
    float c = 1.0f;
    sinCos(radians, nullptr, &c);
    return c;
}

Quat QuatFromEuler(const Vec3& degrees) {
    const Quat qx = angleAxis(degrees.x * Deg2Rad, glm::vec3(1, 0, 0));
    const Quat qy = angleAxis(degrees.y * Deg2Rad, glm::vec3(0, 1, 0));
    const Quat qz = angleAxis(degrees.z * Deg2Rad, glm::vec3(0, 0, 1));
    // The rightmost factor acts first, so this order must match the matrix terms EulerFromQuat
    // reads.
    return glm::normalize(qy * qx * qz);
}

Vec3 EulerFromQuat(const Quat& q) {
    // Inverse of yaw * pitch * roll (Y * X * Z).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]
    const float sinX = -m[2][1];
    float x, y, z;
    // Within about a quarter degree of straight up or down, yaw and roll turn about the same line
    // and can't be told apart. The other branch sets roll to 0 and lets yaw carry the whole turn.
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
        // A tiny negative angle plus 360 can round to exactly 360, which has to become 0 to stay
        // in range.
        if (deg >= 360.0f) deg -= 360.0f;
        return deg;
    };
    return {wrap(x * Rad2Deg), wrap(y * Rad2Deg), wrap(z * Rad2Deg)};
}

Quat QuatAngleAxis(float degrees, const Vec3& axis) {
    const Vec3 n = axis.Normalized();
    if (n.SqrLength() == 0.0f) return Quat(1, 0, 0, 0);
    return angleAxis(degrees * Deg2Rad, glm::vec3(n));
}

Quat QuatLookRotation(const Vec3& forward, const Vec3& up) {
    const Vec3 f = forward.Normalized();
    if (f.SqrLength() == 0.0f) return Quat(1, 0, 0, 0);
    Vec3 u = up.Normalized();
    if (std::fabs(Vec3::Dot(f, u)) > 0.9999f) {
        // Looking straight along up: borrow world forward (or right) as the reference up.
        u = std::fabs(f.z) < 0.9f ? Vec3::Forward() : Vec3::Right();
        // The flip keeps right at +x whether looking straight up or straight down: up borrows -z,
        // down borrows +z.
        if (Vec3::Dot(f, up) > 0.0f) u = -u;
    }
    const Vec3 r = Vec3::Cross(u, f).Normalized();
    // Recomputed because the given up may lean towards f; the matrix needs three perpendicular
    // axes.
    const Vec3 u2 = Vec3::Cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u2;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

} // namespace math
