#pragma once
// Internal to engine/physics: turns our shape descriptions into Bullet shapes.

#include "engine/physics/PhysicsTypes.h"

#include <memory>
#include <unordered_map>

class btCollisionShape;
class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

/// Builds one Bullet shape per body with the owner's scale baked in. Triangle meshes are shared:
/// their bounding volume trees are built once per CollisionMesh and kept while any body uses them.
class ShapeFactory {
public:
    ShapeFactory();
    ~ShapeFactory();
    ShapeFactory(const ShapeFactory&) = delete;
    ShapeFactory& operator=(const ShapeFactory&) = delete;

    /// A shape for `desc` at `scale`; an invalid mesh gives an empty shape that touches nothing.
    /// Every shape built from a mesh must be handed back through Release.
    [[nodiscard]] std::unique_ptr<btCollisionShape> Build(const ShapeDesc& desc, const Vec3& scale);
    void Release(const ShapeDesc& desc, std::unique_ptr<btCollisionShape> shape);
    /// The scale a mesh shape is built with: no component closer to zero than a tiny epsilon.
    [[nodiscard]] static Vec3 MeshScale(const Vec3& scale);

private:
    struct MeshEntry {
        std::shared_ptr<const CollisionMesh> Mesh; // keeps the arrays Bullet reads alive
        std::unique_ptr<btTriangleIndexVertexArray> Arrays;
        std::unique_ptr<btBvhTriangleMeshShape> Shape;
        int Users = 0;
    };

    btBvhTriangleMeshShape* acquireMesh(const std::shared_ptr<const CollisionMesh>& mesh);

    std::unordered_map<const CollisionMesh*, MeshEntry> mMeshes;
};
