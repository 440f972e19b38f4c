#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Math, NormalisingZeroGivesZero) {
    EXPECT_EQ(Vec3::Zero().Normalized(), Vec3::Zero());
    EXPECT_EQ(Vec2::Zero().Normalized(), Vec2::Zero());
    EXPECT_EQ(Vec3::Lerp({0, 0, 0}, {10, 0, 0}, 2.0f), Vec3(10, 0, 0));
    EXPECT_EQ(Vec3::LerpUnclamped({0, 0, 0}, {10, 0, 0}, 2.0f), Vec3(20, 0, 0));
}

TEST(Math, EulerRoundTrip) {
    const Vec3 angles[] = {{0, 90, 0}, {30, 45, 10}, {0, 0, 270}, {80, 200, 0}};
    for (const Vec3& e : angles) {
        const Quat q = math::QuatFromEuler(e);
        const Quat back = math::QuatFromEuler(math::EulerFromQuat(q));
        EXPECT_NEAR(std::fabs(glm::dot(q, back)), 1.0f, 1e-4f);
    }
}

} // namespace
