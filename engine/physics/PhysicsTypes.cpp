/*
 * Builds shape descriptions, one factory per shape type. Each starts from a default ShapeDesc and
 * sets only the fields its type uses, so the rest stay equal between shapes of one type when
 * compared.
 */
#include "engine/physics/PhysicsTypes.h"

#include <utility>

ShapeDesc ShapeDesc::Sphere(float radius, const Vec3& center) {
    ShapeDesc d;
    d.Type = ShapeType::Sphere;
    d.Radius = radius;
    d.Center = center;
    return d;
}

ShapeDesc ShapeDesc::Box(const Vec3& halfExtents, const Vec3& center) {
    ShapeDesc d;
    d.Type = ShapeType::Box;
    d.HalfExtents = halfExtents;
    d.Center = center;
    return d;
}

ShapeDesc ShapeDesc::Capsule(float radius, float height, const Vec3& center) {
    ShapeDesc d;
    d.Type = ShapeType::Capsule;
    d.Radius = radius;
    d.Height = height;
    d.Center = center;
    return d;
}

ShapeDesc ShapeDesc::FromMesh(std::shared_ptr<const CollisionMesh> mesh, const Vec3& center) {
    ShapeDesc d;
    d.Type = ShapeType::Mesh;
    // Shares the triangles without copying or validating them.
    d.Mesh = std::move(mesh);
    d.Center = center;
    return d;
}
