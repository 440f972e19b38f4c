#pragma once
// Internal to engine/physics: exact ray tests against the convex shapes, in the shape's local frame.
// A ray that starts inside a shape does not hit it.

#include "engine/core/Math.h"

#include <optional>

namespace ray_shapes {

struct Hit {
    float Distance = 0.0f;      // along the unit direction
    Vec3 Normal = Vec3::Zero(); // unit, local frame
};

/// `dir` is a unit vector; hits farther than `maxDistance` are ignored.
[[nodiscard]] std::optional<Hit> Sphere(const Vec3& origin, const Vec3& dir, float maxDistance, float radius);
[[nodiscard]] std::optional<Hit> Box(const Vec3& origin, const Vec3& dir, float maxDistance,
                                     const Vec3& halfExtents);
/// Capsule along local y: cap centres at +-halfHeight.
[[nodiscard]] std::optional<Hit> Capsule(const Vec3& origin, const Vec3& dir, float maxDistance, float radius,
                                         float halfHeight);

} // namespace ray_shapes
