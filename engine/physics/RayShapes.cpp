/*
 * Intersects a ray with a sphere, box or capsule centred on the local origin and gives the entry
 * distance with the outward normal. Nothing is shared between calls. The sphere test and both
 * capsule caps go through one helper, which counts on a unit direction, and the capsule keeps the
 * nearest of its side and cap hits. An origin inside, a shape behind the ray or an entry past the
 * limit gives no hit.
 */
#include "engine/physics/RayShapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ray_shapes {

namespace {

// Entry distance of a ray into a sphere at `centre`, when the origin is outside.
std::optional<float> enterSphere(const Vec3& origin, const Vec3& dir, const Vec3& centre, float radius) {
    // Solves t^2 + 2bt + c = 0, whose t^2 factor is 1 only for a unit direction. From (0,0,-5)
    // along +z with radius 1, c = 24, b = -5 and disc = 1, so the entry is 5 - 1 = 4.
    const Vec3 m = origin - centre;
    const float c = Vec3::Dot(m, m) - radius * radius;
    if (c <= 0.0f) return std::nullopt;
    const float b = Vec3::Dot(m, dir);
    if (b > 0.0f) return std::nullopt; // outside and pointing away
    const float disc = b * b - c;
    if (disc < 0.0f) return std::nullopt;
    return -b - std::sqrt(disc);
}

} // namespace

std::optional<Hit> Sphere(const Vec3& origin, const Vec3& dir, float maxDistance, float radius) {
    const std::optional<float> t = enterSphere(origin, dir, Vec3::Zero(), radius);
    if (!t || *t > maxDistance) return std::nullopt;
    return Hit{*t, Vec3(origin + dir * *t).Normalized()};
}

std::optional<Hit> Box(const Vec3& origin, const Vec3& dir, float maxDistance, const Vec3& halfExtents) {
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = origin[axis];
        const float d = dir[axis];
        const float h = halfExtents[axis];
        // A ray parallel to this pair of faces never crosses them: it misses, or the axis sets no
        // limit. This also avoids dividing by almost zero.
        if (std::fabs(d) < 1e-12f) {
            if (o < -h || o > h) return std::nullopt;
            continue;
        }
        float t0 = (-h - o) / d;
        float t1 = (h - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        // The ray is inside the box only once it has entered all the slabs, so the latest entry
        // counts, and its axis gives the face that was hit.
        if (t0 > enter) {
            enter = t0;
            enterAxis = axis;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return std::nullopt;
    }
    if (enterAxis < 0 || enter < 0.0f || enter > maxDistance) return std::nullopt; // inside, or behind
    Vec3 normal = Vec3::Zero();
    normal[enterAxis] = dir[enterAxis] > 0.0f ? -1.0f : 1.0f;
    return Hit{enter, normal};
}

std::optional<Hit> Capsule(const Vec3& origin, const Vec3& dir, float maxDistance, float radius,
                           float halfHeight) {
    // Inside: closer to the axis segment than the radius.
    const float clampedY = std::fmax(-halfHeight, std::fmin(halfHeight, origin.y));
    // Needed because the middle of a capsule can lie outside both cap spheres: with radius 1 and
    // halfHeight 2, a ray going up from the centre would otherwise hit the upper cap at distance
    // 1.
    if (Vec3(origin - Vec3(0, clampedY, 0)).SqrLength() <= radius * radius) return std::nullopt;

    float best = std::numeric_limits<float>::infinity();
    Vec3 normal = Vec3::Zero();
    // Side: the infinite cylinder x^2 + z^2 = r^2, kept where y lies between the cap centres.
    const float a = dir.x * dir.x + dir.z * dir.z;
    if (a > 1e-12f) {
        const float b = origin.x * dir.x + origin.z * dir.z;
        const float c = origin.x * origin.x + origin.z * origin.z - radius * radius;
        const float disc = b * b - a * c;
        if (disc >= 0.0f) {
            // Only the near root is an entry. It is negative when the origin is already within the
            // infinite cylinder, and then only a cap can be hit.
            const float t = (-b - std::sqrt(disc)) / a;
            const float y = origin.y + dir.y * t;
            if (t >= 0.0f && y >= -halfHeight && y <= halfHeight) {
                best = t;
                normal = Vec3(origin.x + dir.x * t, 0.0f, origin.z + dir.z * t).Normalized();
            }
        }
    }
    for (float capY : {-halfHeight, halfHeight}) {
        const Vec3 centre(0.0f, capY, 0.0f);
        const std::optional<float> t = enterSphere(origin, dir, centre, radius);
        if (t && *t < best) {
            best = *t;
            normal = Vec3(origin + dir * *t - centre).Normalized();
        }
    }
    if (best > maxDistance) return std::nullopt;
    return Hit{best, normal};
}

} // namespace ray_shapes
