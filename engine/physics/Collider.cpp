/*
 * Ties colliders to the scene's physics through their component callbacks and gives mesh colliders
 * their triangles. Enabling looks up the Physics service if none is held yet; disabling,
 * destroying and the destructor use the held pointer and do nothing while it is null. Triangles
 * made from a drawn mesh are kept per scene, so colliders showing the same mesh share one set.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Fields.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {
// Triangles made from drawn meshes, one set per mesh in a scene, so colliders of one mesh share its tree.
struct DrawnMeshTriangles : SceneService {
    // The weak key does not keep a drawn mesh alive, but its triangles stay here until a later
    // call to Of finds the mesh gone.
    std::vector<std::pair<std::weak_ptr<const Mesh>, std::shared_ptr<const CollisionMesh>>> Made;

    // The mesh must not be null, since its data is read when no entry matches; drawnMesh checks
    // this first.
    std::shared_ptr<const CollisionMesh> Of(const std::shared_ptr<const Mesh>& mesh) {
        std::erase_if(Made, [](const auto& entry) { return entry.first.expired(); });
        for (const auto& [drawn, triangles] : Made)
            if (drawn.lock() == mesh) return triangles;
        auto triangles = std::make_shared<CollisionMesh>();
        triangles->Positions = mesh->Positions();
        triangles->TexCoords = mesh->Uvs();
        triangles->Indices = mesh->Indices();
        Made.emplace_back(mesh, triangles);
        return triangles;
    }
};
} // namespace

Collider::~Collider() {
    // Objects torn down without callbacks still take their bodies along.
    if (mPhysics) mPhysics->remove(*this);
}

// The search begins at the collider's own object and ignores active flags, so a Rigidbody there or
// on any parent makes it non-static.
bool Collider::IsStatic() const {
    return GetSceneObject().GetComponentInParent<Rigidbody>() == nullptr;
}

void Collider::Reflect(Fields& f) {
    Component::Reflect(f);
    f.Add("IsTrigger", &Collider::IsTrigger);
    f.Add("Center", &Collider::Center);
    f.Add("Layer", &Collider::Layer);
}

void Collider::OnEnable() {
    if (!mPhysics) mPhysics = &GetScene().Service<Physics>();
    mPhysics->enable(*this);
}

void Collider::OnDisable() {
    if (mPhysics) mPhysics->disable(*this);
}

void Collider::OnDestroy() {
    if (mPhysics) mPhysics->remove(*this);
}

void SphereCollider::Reflect(Fields& f) {
    Collider::Reflect(f);
    f.Add("Radius", &SphereCollider::Radius);
}

void BoxCollider::Reflect(Fields& f) {
    Collider::Reflect(f);
    f.Add("Size", &BoxCollider::Size);
}

void CapsuleCollider::Reflect(Fields& f) {
    Collider::Reflect(f);
    f.Add("Radius", &CapsuleCollider::Radius);
    f.Add("Height", &CapsuleCollider::Height);
}

void MeshCollider::Reflect(Fields& f) {
    Collider::Reflect(f);
    f.Add("SharedMesh", &MeshCollider::SharedMesh);
}

// An assigned SharedMesh wins over the drawn one. With neither, FromMesh is handed null.
ShapeDesc MeshCollider::MakeShape() const {
    return ShapeDesc::FromMesh(SharedMesh ? SharedMesh : drawnMesh(), Center);
}

std::shared_ptr<const CollisionMesh> MeshCollider::drawnMesh() const {
    const MeshFilter* filter = GetSceneObject().GetComponent<MeshFilter>();
    std::shared_ptr<const Mesh> drawn = filter ? filter->GetMesh() : nullptr;
    // Meshes are compared by identity, so the scene's list is searched only when the filter shows
    // a different mesh. Losing the filter or its mesh drops the held triangles too.
    if (drawn != mDrawn) {
        mDrawn = drawn;
        mDrawnTriangles = drawn ? GetScene().Service<DrawnMeshTriangles>().Of(drawn) : nullptr;
    }
    return mDrawnTriangles;
}
