#include "engine/render/MeshFilter.h"

#include "engine/render/Mesh.h"

GAME_REGISTER_COMPONENT(MeshFilter);

void MeshFilter::Reflect(Fields& f) {
    f.Add("Shape", &MeshFilter::Shape);
}

std::shared_ptr<const Mesh> MeshFilter::GetMesh() const {
    return mMesh ? mMesh : BuiltinMesh(Shape);
}

std::shared_ptr<const Mesh> MeshFilter::BuiltinMesh(MeshShape shape) {
    // Made once and never changed: shared read-only data, like any loaded asset.
    static const std::shared_ptr<const Mesh> meshes[] = {
        nullptr,
        Mesh::Box(),
        Mesh::Sphere(0.5f, 16, 12),
        Mesh::Capsule(0.5f, 2.0f, 12, 4),
        Mesh::Cylinder(0.5f, 2.0f, 16),
        Mesh::Plane(1.0f, 1.0f, 1),
        Mesh::ToothedDisc(0.5f, 0.42f, 16, 0.04f),
    };
    const auto index = static_cast<std::size_t>(shape);
    return index < std::size(meshes) ? meshes[index] : nullptr;
}
