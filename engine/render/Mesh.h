#pragma once
// Triangle meshes on the CPU: positions, normals, texture coordinates and indices, plus the procedural
// shapes the levels are built from.

#include "engine/core/Math.h"
#include "engine/render/GpuResource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct MeshBounds {
    Vec3 Min;
    Vec3 Max;
};

/// Triangles face outward when their corners a, b, c give cross(b - a, c - a) along the outward normal.
/// Texture coordinates have v = 0 at the bottom row of a texture.
class Mesh : public GpuResource {
public:
    std::string Name;

    Mesh() = default;

    /// Replaces the whole geometry. Normals and uvs are either empty or one per position; every index
    /// must name a position. The device copy is refreshed at the next draw.
    void SetGeometry(std::vector<Vec3> positions, std::vector<Vec3> normals, std::vector<Vec2> uvs,
                     std::vector<std::uint32_t> indices);

    [[nodiscard]] const std::vector<Vec3>& Positions() const noexcept { return mPositions; }
    [[nodiscard]] const std::vector<Vec3>& Normals() const noexcept { return mNormals; }
    [[nodiscard]] const std::vector<Vec2>& Uvs() const noexcept { return mUvs; }
    [[nodiscard]] const std::vector<std::uint32_t>& Indices() const noexcept { return mIndices; }
    [[nodiscard]] std::size_t TriangleCount() const noexcept { return mIndices.size() / 3; }
    /// The box around every position, kept from the last SetGeometry.
    [[nodiscard]] const MeshBounds& Bounds() const noexcept { return mBounds; }

    // Level of detail
    /// A stand-in in less detail, drawn where this mesh is less than `belowPixels` pixels wide on the
    /// screen (its width: the larger of its x and z extents). The stand-in may have one of its own.
    void SetCoarser(std::shared_ptr<const Mesh> coarser, float belowPixels);
    /// The mesh to draw at `pixels` across: this one, or the coarsest stand-in that small a size allows.
    [[nodiscard]] const Mesh& AtPixels(float pixels) const noexcept;

    // Procedural shapes, centred on the origin; round shapes have their axis along y.
    [[nodiscard]] static std::shared_ptr<Mesh> Box(const Vec3& size = Vec3::One());
    /// Faceted (one tone a face) unless `smooth`.
    [[nodiscard]] static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 16, int rings = 12,
                                                      bool smooth = false);
    /// `height` is the full length, caps included (at least 2 * radius).
    [[nodiscard]] static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f,
                                                       int segments = 16, int capRings = 4);
    [[nodiscard]] static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f,
                                                        int segments = 16);
    /// A flat square in the xz plane facing +y, split into `subdivisions` squared quads.
    [[nodiscard]] static std::shared_ptr<Mesh> Plane(float width = 1.0f, float depth = 1.0f,
                                                     int subdivisions = 1);
    /// A saw blade: a disc in the xz plane whose rim carries `teeth` slanted teeth reaching from
    /// `rootRadius` to `tipRadius`.
    [[nodiscard]] static std::shared_ptr<Mesh> ToothedDisc(float tipRadius = 0.5f, float rootRadius = 0.42f,
                                                           int teeth = 16, float thickness = 0.04f);

private:
    std::vector<Vec3> mPositions;
    std::vector<Vec3> mNormals;
    std::vector<Vec2> mUvs;
    std::vector<std::uint32_t> mIndices;
    MeshBounds mBounds;
    std::shared_ptr<const Mesh> mCoarser;
    float mCoarserBelow = 0; // pixels
};
