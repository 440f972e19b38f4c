#pragma once
// Component-wise comparison of vectors within a tolerance, for placements computed in floats.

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
