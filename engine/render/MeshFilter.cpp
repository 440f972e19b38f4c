#include "engine/render/MeshFilter.h"

#include "engine/render/Mesh.h"

void MeshFilter::Reflect(Fields& f) {
    f.Add("Shape", &MeshFilter::Shape);
}

std::shared_ptr<const Mesh> MeshFilter::GetMesh() const {
    return mMesh ? mMesh : BuiltinMesh(Shape);
}

const Mesh* MeshFilter::DrawnMesh(float across) const {
    return mMesh ? mMesh.get() : BuiltinMesh(Shape, across).get();
}

std::shared_ptr<const Mesh> MeshFilter::BuiltinMesh(MeshShape shape, float across) {
    // Sizes at which a round shape's silhouette still looks round on a portrait phone screen at the
    // distances of play: limbs and shots ~0.1-0.3 wide are a few pixels, heads ~0.4 a few dozen.
    struct Detail {
        float Across;
        std::shared_ptr<const Mesh> Sphere, Capsule, Cylinder;
    };
    static const Detail details[] = {
        {0.3f, Mesh::Sphere(0.5f, 8, 6), Mesh::Capsule(0.5f, 2.0f, 6, 2), Mesh::Cylinder(0.5f, 2.0f, 6)},
        {1.0f, Mesh::Sphere(0.5f, 12, 8), Mesh::Capsule(0.5f, 2.0f, 10, 2), Mesh::Cylinder(0.5f, 2.0f, 10)},
    };
    for (const Detail& d : details) {
        if (across > d.Across) {
            continue;
        }
        switch (shape) {
        case MeshShape::Sphere:
            return d.Sphere;
        case MeshShape::Capsule:
            return d.Capsule;
        case MeshShape::Cylinder:
            return d.Cylinder;
        default:
            break;
        }
        break;
    }
    return BuiltinMesh(shape);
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
