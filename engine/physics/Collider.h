#pragma once
// Collider components: a shape on a scene object's node that takes part in contacts and ray casts.
// A collider follows its node at every fixed step; it is static (never pairs with other static
// colliders) unless a Rigidbody sits on its object or a parent.

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

#include <cstdint>
#include <memory>

class Fields;
class Mesh;
class Physics;

class Collider : public Component {
public:
    bool IsTrigger = false;
    Vec3 Center = Vec3::Zero(); // in the node's space, before its scale
    int Layer = 0;              // 0..31; which layers meet is set on Physics

    Collider() = default;
    ~Collider() override;

    /// The body in the scene's physics world; null while the collider has never been enabled.
    [[nodiscard]] BodyId Body() const noexcept { return mBody; }
    /// No Rigidbody on this object or a parent.
    [[nodiscard]] bool IsStatic() const;

    static void Reflect(Fields& f);

    // Lifecycle
    void OnEnable() override;  // enters the world where its node is now
    void OnDisable() override; // leaves the world, reports nothing
    void OnDestroy() override;

protected:
    /// The shape as the designer fields give it now, Center included.
    [[nodiscard]] virtual ShapeDesc MakeShape() const = 0;

private:
    friend class Physics;

    Physics* mPhysics = nullptr;
    BodyId mBody;
    size_t mListIndex = SIZE_MAX; // place in Physics' collider list
    uint64_t mSyncedVersion = 0;  // node placement version last given to the body
    ShapeDesc mAppliedShape;
    bool mAppliedTrigger = false;
    int mAppliedLayer = 0;
    bool mAppliedStatic = true;
};

class SphereCollider : public Collider {
public:
    float Radius = 0.5f; // scaled by the largest component of the node's scale

    static void Reflect(Fields& f);

protected:
    [[nodiscard]] ShapeDesc MakeShape() const override { return ShapeDesc::Sphere(Radius, Center); }
};

class BoxCollider : public Collider {
public:
    Vec3 Size = Vec3::One(); // full edge lengths, before the node's scale

    static void Reflect(Fields& f);

protected:
    [[nodiscard]] ShapeDesc MakeShape() const override { return ShapeDesc::Box(Size * 0.5f, Center); }
};

class CapsuleCollider : public Collider {
public:
    float Radius = 0.5f; // scaled by the larger of the node's x and z scale
    float Height = 2.0f; // along the node's y, caps included

    static void Reflect(Fields& f);

protected:
    [[nodiscard]] ShapeDesc MakeShape() const override { return ShapeDesc::Capsule(Radius, Height, Center); }
};

/// Triangles with texture coordinates: ray hits report the coordinate at the hit point. Meshes do not
/// touch other meshes.
class MeshCollider : public Collider {
public:
    /// An invalid mesh is logged and touches nothing. Empty: the triangles of the mesh that the MeshFilter on
    /// this object draws.
    std::shared_ptr<const CollisionMesh> SharedMesh;

    static void Reflect(Fields& f);

protected:
    [[nodiscard]] ShapeDesc MakeShape() const override;

private:
    [[nodiscard]] std::shared_ptr<const CollisionMesh> drawnMesh() const;

    // The drawn mesh last turned into triangles, and those triangles (shared by colliders of one mesh).
    mutable std::shared_ptr<const Mesh> mDrawn;
    mutable std::shared_ptr<const CollisionMesh> mDrawnTriangles;
};
