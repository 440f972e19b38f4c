/*
 * Turns shape descriptions and a scale into Bullet shapes, sharing one triangle tree among the
 * users of the same mesh. Simple shapes take the scale into their dimensions, while a mesh gets a
 * thin scaled wrapper, so differently scaled bodies can use one tree. Each mesh wrapper from Build
 * counts as a user until Release gets it back with the same description; the last release frees
 * the tree.
 */
#include "engine/physics/internal/ShapeFactory.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

static_assert(std::is_same_v<btScalar, float>, "Bullet must be built in single precision");
static_assert(sizeof(Vec3) == 3 * sizeof(float), "mesh positions are handed to Bullet as packed floats");

namespace {
// Bullet divides by the mesh scale when it casts rays into a scaled mesh.
constexpr float kMinScale = 1e-6f;

// Keeps the sign, so a mirrored mesh stays mirrored: 0 becomes 1e-6 and -1e-9 becomes -1e-6.
float keepAwayFromZero(float s) {
    if (std::fabs(s) >= kMinScale) return s;
    return s < 0.0f ? -kMinScale : kMinScale;
}
} // namespace

ShapeFactory::ShapeFactory() = default;
ShapeFactory::~ShapeFactory() = default;

std::unique_ptr<btCollisionShape> ShapeFactory::Build(const ShapeDesc& desc, const Vec3& scale) {
    const Vec3 s = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    switch (desc.Type) {
    case ShapeType::Sphere:
        // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1,3,2) becomes
        // 1.5.
        return std::make_unique<btSphereShape>(desc.Radius * std::max({s.x, s.y, s.z}));
    case ShapeType::Box: {
        const Vec3 h = desc.HalfExtents * s;
        return std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z));
    }
    case ShapeType::Capsule: {
        // Height counts the caps; Bullet wants the distance between the cap centres.
        const float radius = desc.Radius * std::max(s.x, s.z);
        const float height = desc.Height * s.y;
        // With Radius 0.5 and Height 2, scale (1,1,1) gives 2 - 1 = 1. Scale (3,1,1) gives 2 - 3 =
        // -1, clamped to 0, which leaves a sphere of radius 1.5.
        return std::make_unique<btCapsuleShape>(radius, std::max(height - 2.0f * radius, 0.0f));
    }
    case ShapeType::Mesh: {
        // An unusable mesh still yields a valid shape, one that touches nothing and takes no user
        // count.
        if (!desc.Mesh || !desc.Mesh->Validate().empty()) return std::make_unique<btEmptyShape>();
        btBvhTriangleMeshShape* shared = acquireMesh(desc.Mesh);
        // Uses the signed scale, not the absolute one, since mirroring changes a mesh.
        const Vec3 m = MeshScale(scale);
        return std::make_unique<btScaledBvhTriangleMeshShape>(shared, btVector3(m.x, m.y, m.z));
    }
    }
    return std::make_unique<btEmptyShape>();
}

void ShapeFactory::Release(const ShapeDesc& desc, std::unique_ptr<btCollisionShape> shape) {
    // Read the type before the reset destroys the shape. An empty shape made for a bad mesh never
    // took a count, so it must not drop one.
    const bool usedMesh = shape && shape->getShapeType() == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE;
    shape.reset(); // the wrapper goes before the tree it points to
    if (!usedMesh || !desc.Mesh) return;
    auto it = mMeshes.find(desc.Mesh.get());
    if (it != mMeshes.end() && --it->second.Users == 0) mMeshes.erase(it);
}

Vec3 ShapeFactory::MeshScale(const Vec3& scale) {
    return {keepAwayFromZero(scale.x), keepAwayFromZero(scale.y), keepAwayFromZero(scale.z)};
}

btBvhTriangleMeshShape* ShapeFactory::acquireMesh(const std::shared_ptr<const CollisionMesh>& mesh) {
    auto [it, inserted] = mMeshes.try_emplace(mesh.get());
    MeshEntry& entry = it->second;
    if (inserted) {
        // Holding the mesh keeps its arrays alive for Bullet, and keeps its address, the map key,
        // from being reused while the entry exists.
        entry.Mesh = mesh;
        // Bullet only reads through these pointers; it does not copy the arrays.
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(mesh->TriangleCount());
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->Indices.data());
        part.m_triangleIndexStride = 3 * sizeof(uint32_t);
        part.m_numVertices = static_cast<int>(mesh->Positions.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->Positions.data());
        part.m_vertexStride = sizeof(Vec3);
        part.m_indexType = PHY_INTEGER;
        part.m_vertexType = PHY_FLOAT;
        entry.Arrays = std::make_unique<btTriangleIndexVertexArray>();
        entry.Arrays->addIndexedMesh(part, PHY_INTEGER);
        // The tree is built here, so only the first user of a mesh pays for it.
        entry.Shape = std::make_unique<btBvhTriangleMeshShape>(entry.Arrays.get(), true, true);
    }
    ++entry.Users;
    return entry.Shape.get();
}
