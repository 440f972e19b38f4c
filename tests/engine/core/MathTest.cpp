/*
 * Checks vector, trigonometry and Euler helpers where results are delicate: zero length,
 * interpolation past the end, exact rounding and angle conversion.
 */
#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Math, NormalisingZeroGivesZero) {
    EXPECT_EQ(Vec3::Zero().Normalized(), Vec3::Zero());
    EXPECT_EQ(Vec2::Zero().Normalized(), Vec2::Zero());
    // The factor 2 is clamped to 1 and stops at 10; unclamped it runs on to 20.
    EXPECT_EQ(Vec3::Lerp({0, 0, 0}, {10, 0, 0}, 2.0f), Vec3(10, 0, 0));
    EXPECT_EQ(Vec3::LerpUnclamped({0, 0, 0}, {10, 0, 0}, 2.0f), Vec3(20, 0, 0));
}

TEST(Math, SineAndCosineAreTheCorrectlyRoundedValues) {
    // The double library's value rounded to float is what a correctly rounded sinf gives.
    for (float x = -200.0f; x <= 200.0f; x += 0.173f) {
        // Compared without tolerance, so an error in the last bit fails.
        EXPECT_EQ(math::Sin(x), static_cast<float>(std::sin(static_cast<double>(x)))) << x;
        EXPECT_EQ(math::Cos(x), static_cast<float>(std::cos(static_cast<double>(x)))) << x;
    }
    EXPECT_EQ(math::Sin(0.0f), 0.0f);
    EXPECT_EQ(math::Cos(0.0f), 1.0f);
    EXPECT_EQ(math::Sin(math::Pi / 2), 1.0f);
    EXPECT_EQ(math::Cos(math::Pi), -1.0f);
}

TEST(Math, EulerRoundTrip) {
    const Vec3 angles[] = {{0, 90, 0}, {30, 45, 10}, {0, 0, 270}, {80, 200, 0}};
    for (const Vec3& e : angles) {
        const Quat q = math::QuatFromEuler(e);
        const Quat back = math::QuatFromEuler(math::EulerFromQuat(q));
        // q and -q are the same rotation, so the dot product may be 1 or -1. Angles are not
        // compared, since different triples can describe one rotation.
        EXPECT_NEAR(std::fabs(glm::dot(q, back)), 1.0f, 1e-4f);
    }
}

} // namespace
