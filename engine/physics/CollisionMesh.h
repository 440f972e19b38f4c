#pragma once
// Triangle geometry for mesh colliders, in the mesh's own space.

#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

/// Positions and texture coordinates per vertex, three indices per triangle. A world keeps the
/// mesh it was given alive (shared) for as long as any body uses it.
struct CollisionMesh {
    std::vector<Vec3> Positions;
    std::vector<Vec2> TexCoords; // empty, or one per position
    std::vector<uint32_t> Indices;

    [[nodiscard]] size_t TriangleCount() const { return Indices.size() / 3; }
    /// Empty when the mesh can be used; otherwise which field is wrong and why.
    [[nodiscard]] std::string Validate() const;
    /// Texture coordinate at a point of a triangle, interpolated barycentrically; zero without coordinates.
    [[nodiscard]] Vec2 TexCoordAt(size_t triangle, const Vec3& localPoint) const;
};
