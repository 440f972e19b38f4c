#pragma once
// Vectors, colours and rotations: 32-bit floats on GLM.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

struct Vec2 : glm::vec2 {
    using glm::vec2::vec2;
    constexpr Vec2() : glm::vec2(0.0f) {}
    constexpr Vec2(const glm::vec2& v) : glm::vec2(v) {}

    static constexpr Vec2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vec2 One() { return {1.0f, 1.0f}; }

    [[nodiscard]] float Length() const { return glm::length(glm::vec2(*this)); }
    /// Unit vector in the same direction; a zero vector stays zero (never NaN).
    [[nodiscard]] Vec2 Normalized() const;
    [[nodiscard]] static float Dot(Vec2 a, Vec2 b) { return glm::dot(glm::vec2(a), glm::vec2(b)); }
    [[nodiscard]] static float Distance(Vec2 a, Vec2 b) { return Vec2(a - b).Length(); }
    /// t clamped to 0..1.
    [[nodiscard]] static Vec2 Lerp(Vec2 a, Vec2 b, float t);
    [[nodiscard]] static Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};

struct Vec3 : glm::vec3 {
    using glm::vec3::vec3;
    constexpr Vec3() : glm::vec3(0.0f) {}
    constexpr Vec3(const glm::vec3& v) : glm::vec3(v) {}

    // Named directions: the run goes along +z, sideways is x.
    static constexpr Vec3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vec3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vec3 Back() { return {0.0f, 0.0f, -1.0f}; }
    static constexpr Vec3 Right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 Left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vec3 Down() { return {0.0f, -1.0f, 0.0f}; }

    [[nodiscard]] float Length() const { return glm::length(glm::vec3(*this)); }
    [[nodiscard]] float SqrLength() const { return glm::dot(glm::vec3(*this), glm::vec3(*this)); }
    /// Unit vector in the same direction; a zero vector stays zero (never NaN).
    [[nodiscard]] Vec3 Normalized() const;
    [[nodiscard]] static float Dot(const Vec3& a, const Vec3& b) {
        return glm::dot(glm::vec3(a), glm::vec3(b));
    }
    [[nodiscard]] static Vec3 Cross(const Vec3& a, const Vec3& b) {
        return glm::cross(glm::vec3(a), glm::vec3(b));
    }
    [[nodiscard]] static float Distance(const Vec3& a, const Vec3& b) { return Vec3(a - b).Length(); }
    /// t clamped to 0..1.
    [[nodiscard]] static Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
    [[nodiscard]] static Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
};

/// A colour: r, g, b, a in 0..1.
struct Rgba {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    static constexpr Rgba White() { return {1, 1, 1, 1}; }
    static constexpr Rgba Black() { return {0, 0, 0, 1}; }
    static constexpr Rgba Red() { return {1, 0, 0, 1}; }
    static constexpr Rgba Green() { return {0, 1, 0, 1}; }
    static constexpr Rgba Clear() { return {0, 0, 0, 0}; }

    /// t clamped to 0..1.
    [[nodiscard]] static Rgba Lerp(const Rgba& x, const Rgba& y, float t);
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

using Quat = glm::quat;

namespace math {
inline constexpr float Pi = 3.1415927f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;

[[nodiscard]] inline float Clamp01(float t) {
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}
[[nodiscard]] inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

/// Sine and cosine of radians, the same to the bit on every platform (the C libraries' differ in the last
/// bit, and a level's simulation amplifies that); correctly rounded in practice for |x| below 1e5.
[[nodiscard]] float Sin(float radians);
[[nodiscard]] float Cos(float radians);

/// Rotation from Euler angles in degrees, applied z, then x, then y (yaw last), as designers expect.
[[nodiscard]] Quat QuatFromEuler(const Vec3& degrees);
/// Euler angles in degrees (each in [0, 360)) of a rotation; inverse of QuatFromEuler.
[[nodiscard]] Vec3 EulerFromQuat(const Quat& q);
/// Rotation about an axis (need not be unit length) by degrees.
[[nodiscard]] Quat QuatAngleAxis(float degrees, const Vec3& axis);
/// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
/// Falls back to another up when `forward` is parallel to it; a zero `forward` gives identity.
[[nodiscard]] Quat QuatLookRotation(const Vec3& forward, const Vec3& up = Vec3::Up());
} // namespace math
