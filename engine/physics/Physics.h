#pragma once
// The scene's physics: keeps every enabled collider's body where its node is, finds the pairs that
// begin touching at each fixed step and tells both objects, and answers ray casts for game code.
//
// Contact delivery, at each fixed step, after every body has taken its node's placement:
//   pairs in creation order of their colliders' bodies (the earlier body's pair first, then by the
//   later body); for each pair, every component of the earlier collider's object, then every
//   component of the other's, gets OnTriggerBegin (either collider is a trigger) or OnCollisionBegin
//   with the other collider's node. A pair is skipped when either collider has left the world
//   earlier in the step (its object deactivated, its collider disabled), and an object that a
//   callback deactivates gets no further calls. Colliders of one object never pair.

#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

class Collider;
class Node;

struct RaycastHit {
    Handle<Node> HitNode; // the node of the collider hit
    Handle<Collider> HitCollider;
    Vec3 Point = Vec3::Zero();
    Vec3 Normal = Vec3::Zero();
    Vec2 TextureCoord = Vec2::Zero(); // mesh colliders only
    float Distance = 0.0f;
};

class Physics : public SceneSystem {
public:
    static constexpr int kLayerCount = 32;
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr float kNoLimit = std::numeric_limits<float>::infinity();

    explicit Physics(Scene& scene);
    ~Physics() override;

    /// The current scene's physics.
    [[nodiscard]] static Physics& Get();
    /// Nearest collider along the ray in the current scene. Colliders stand where their nodes were at
    /// the latest fixed step or when they were enabled; SyncTransforms() brings them up to date.
    [[nodiscard]] static std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction,
                                                           float maxDistance = kNoLimit,
                                                           uint32_t layerMask = kAllLayers,
                                                           bool hitTriggers = true);
    [[nodiscard]] std::optional<RaycastHit> CastRay(const Vec3& origin, const Vec3& direction,
                                                    float maxDistance, uint32_t layerMask, bool hitTriggers);

    // Layers
    /// Colliders on these layers stop (or start again) touching each other; every pair meets by default.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    [[nodiscard]] bool IsLayerCollisionIgnored(int layerA, int layerB) const;

    // Stepping
    /// Moves every body to its node's current placement.
    void SyncTransforms();
    [[nodiscard]] SystemRank Rank() const noexcept override { return SystemRank::Physics; }
    void FixedStep() override;
    [[nodiscard]] size_t ColliderCount() const noexcept { return mColliders.size(); }
    [[nodiscard]] PhysicsWorld& World() noexcept { return mWorld; }

private:
    friend class Collider;
    friend class Rigidbody;

    void enable(Collider& collider);
    void disable(Collider& collider);
    void remove(Collider& collider);
    void createBody(Collider& collider, bool enabled);
    void sync(Collider& collider);
    /// Colliders below `object` whose static state no longer matches their Rigidbody get new bodies.
    void refreshStatic(SceneObject& object);
    void deliver(const Handle<SceneObject>& object, const Handle<Node>& other, bool trigger);
    [[nodiscard]] uint32_t groupOf(int layer) const;
    [[nodiscard]] uint32_t maskOf(int layer) const;

    Scene& mScene;
    PhysicsWorld mWorld;
    std::vector<Collider*> mColliders; // enabled or not, every collider with a body
    std::array<uint32_t, kLayerCount> mLayerMasks;
};
