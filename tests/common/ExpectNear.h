#pragma once
// Component-wise comparisons within a tolerance: placements computed in floats, pixels read back.

#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <string_view>

/// Each component of `actual` within `tolerance` of `expected`; `what` names the value in a failure.
inline void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f,
                       std::string_view what = {}) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

inline void ExpectNear(const Vec3& actual, const Vec3& expected, std::string_view what) {
    ExpectNear(actual, expected, 1e-4f, what);
}

/// Red, green and blue of `actual` each within `tolerance` of `expected`; alpha is not compared.
inline void ExpectRgbNear(const Rgba& actual, const Rgba& expected, float tolerance,
                          std::string_view what = {}) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
}

/// Every channel of `actual`, alpha included, within `tolerance` of `expected`.
inline void ExpectNear(const Rgba& actual, const Rgba& expected, float tolerance,
                       std::string_view what = {}) {
    ExpectRgbNear(actual, expected, tolerance, what);
    EXPECT_NEAR(actual.a, expected.a, tolerance) << what;
}
