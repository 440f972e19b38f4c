/*
 * Checks triangle data and turns a point on a triangle into a texture coordinate. TexCoordAt
 * checks only the triangle number, not the indices it reads, so it relies on a mesh for which
 * Validate returned an empty string.
 */
#include "engine/physics/CollisionMesh.h"

#include <fmt/format.h>

std::string CollisionMesh::Validate() const {
    if (Indices.empty()) return "Indices: no triangles";
    if (Indices.size() % 3 != 0) return fmt::format("Indices: {} is not a multiple of 3", Indices.size());
    if (!TexCoords.empty() && TexCoords.size() != Positions.size())
        return fmt::format("TexCoords: {} coordinates for {} positions", TexCoords.size(), Positions.size());
    // With 4 positions the largest valid index is 3; only the first bad index is reported.
    for (size_t i = 0; i < Indices.size(); ++i) {
        if (Indices[i] >= Positions.size())
            return fmt::format("Indices[{}]: {} is out of range ({} positions)", i, Indices[i],
                               Positions.size());
    }
    return {};
}

Vec2 CollisionMesh::TexCoordAt(size_t triangle, const Vec3& localPoint) const {
    if (TexCoords.empty() || triangle >= TriangleCount()) return Vec2::Zero();
    const uint32_t i0 = Indices[triangle * 3];
    const uint32_t i1 = Indices[triangle * 3 + 1];
    const uint32_t i2 = Indices[triangle * 3 + 2];
    const Vec3 e1 = Positions[i1] - Positions[i0];
    const Vec3 e2 = Positions[i2] - Positions[i0];
    const Vec3 p = localPoint - Positions[i0];
    // Barycentric weights of the point projected onto the triangle's plane.
    const float d11 = Vec3::Dot(e1, e1);
    const float d12 = Vec3::Dot(e1, e2);
    const float d22 = Vec3::Dot(e2, e2);
    const float dp1 = Vec3::Dot(p, e1);
    const float dp2 = Vec3::Dot(p, e2);
    // Squared length of the cross product of e1 and e2, so zero for parallel or zero-length edges.
    // With e1 = (1,0,0), e2 = (0,1,0) and p = (0.25,0.5,0) it is 1, and the weights are w1 = 0.25,
    // w2 = 0.5, w0 = 0.25.
    const float denom = d11 * d22 - d12 * d12;
    if (denom == 0.0f) return TexCoords[i0]; // degenerate triangle
    const float w1 = (d22 * dp1 - d12 * dp2) / denom;
    const float w2 = (d11 * dp2 - d12 * dp1) / denom;
    const float w0 = 1.0f - w1 - w2;
    return TexCoords[i0] * w0 + TexCoords[i1] * w1 + TexCoords[i2] * w2;
}
