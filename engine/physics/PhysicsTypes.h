#pragma once
// Value types of the physics world: body ids, shapes, poses, contact and ray results.

#include "engine/core/Math.h"
#include "engine/physics/CollisionMesh.h"

#include <compare>
#include <cstdint>
#include <memory>

/// A body of a PhysicsWorld. Ids are never reused: a destroyed body's id stays invalid, and
/// comparing ids compares creation order.
struct BodyId {
    uint32_t Slot = 0;
    uint32_t Serial = 0; // 0 means no body; later bodies have larger serials

    friend constexpr bool operator==(BodyId a, BodyId b) { return a.Serial == b.Serial; }
    friend constexpr auto operator<=>(BodyId a, BodyId b) { return a.Serial <=> b.Serial; }
};

enum class ShapeType { Sphere, Box, Capsule, Mesh };

/// A collision shape in the owner's space, before the owner's scale.
struct ShapeDesc {
    ShapeType Type = ShapeType::Sphere;
    float Radius = 0.5f;                       // sphere, capsule
    Vec3 HalfExtents = {0.5f, 0.5f, 0.5f};     // box
    float Height = 2.0f;                       // capsule along y, caps included
    std::shared_ptr<const CollisionMesh> Mesh; // mesh; must pass CollisionMesh::Validate
    Vec3 Center = Vec3::Zero();                // offset from the owner's origin, scaled and rotated with it

    static ShapeDesc Sphere(float radius, const Vec3& center = Vec3::Zero());
    static ShapeDesc Box(const Vec3& halfExtents, const Vec3& center = Vec3::Zero());
    static ShapeDesc Capsule(float radius, float height, const Vec3& center = Vec3::Zero());
    static ShapeDesc FromMesh(std::shared_ptr<const CollisionMesh> mesh, const Vec3& center = Vec3::Zero());
};

/// Placement of a body's owner in world space.
struct Pose {
    Vec3 Position = Vec3::Zero();
    Quat Rotation = Quat(1.0f, 0.0f, 0.0f, 0.0f);
    Vec3 Scale = Vec3::One();

    friend bool operator==(const Pose&, const Pose&) = default;
};

namespace collision_groups {
inline constexpr uint32_t All = 0xFFFFFFFFu;
}

struct BodyDesc {
    ShapeDesc Shape;
    Pose Placement;
    bool IsTrigger = false;
    bool IsStatic = false; // a hint: expected never to move; static bodies never pair with each other
    bool Enabled = true;
    uint32_t Group = 1;                    // bits this body belongs to
    uint32_t Mask = collision_groups::All; // bits it pairs with; both sides must accept
    uint64_t UserData = 0;
};

/// A pair that began touching: A was created before B.
struct ContactBegin {
    BodyId A;
    BodyId B;
    uint64_t UserDataA = 0;
    uint64_t UserDataB = 0;
    bool IsTrigger = false; // either body is a trigger
};

struct RayQuery {
    Vec3 Origin = Vec3::Zero();
    Vec3 Direction = Vec3::Forward(); // need not be unit length
    float MaxDistance = 1000.0f;
    uint32_t Mask = collision_groups::All; // groups the ray can hit
    bool HitTriggers = true;
};

struct RayHit {
    BodyId Body;
    uint64_t UserData = 0;
    Vec3 Point = Vec3::Zero();
    Vec3 Normal = Vec3::Zero();
    float Distance = 0.0f;
    Vec2 TexCoord = Vec2::Zero(); // mesh shapes only; zero otherwise
};
