#pragma once
// Collision detection and ray casts for bodies placed by their owners (no dynamics, no gravity).

#include "engine/physics/PhysicsTypes.h"

#include <memory>
#include <optional>
#include <span>

/// Owns every body. Bodies are moved by SetPose; Step() finds the pairs that began touching.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Bodies
    BodyId CreateBody(const BodyDesc& desc);
    /// Ignores ids that are null or already destroyed.
    void DestroyBody(BodyId id);
    [[nodiscard]] bool IsValid(BodyId id) const;
    [[nodiscard]] size_t BodyCount() const;

    /// A disabled body leaves the world: it is not hit by rays and reports nothing; when enabled
    /// again, pairs it touches are reported as new.
    void SetEnabled(BodyId id, bool enabled);
    [[nodiscard]] bool IsEnabled(BodyId id) const;
    /// Cheap when the pose is unchanged; takes effect for the next Step() or ray cast.
    void SetPose(BodyId id, const Pose& pose);
    [[nodiscard]] Pose GetPose(BodyId id) const;
    void SetShape(BodyId id, const ShapeDesc& shape);
    void SetTrigger(BodyId id, bool trigger);
    [[nodiscard]] bool IsTrigger(BodyId id) const;
    /// Pairs form only where each body's group meets the other's mask.
    void SetFilter(BodyId id, uint32_t group, uint32_t mask);
    void SetUserData(BodyId id, uint64_t userData);
    [[nodiscard]] uint64_t GetUserData(BodyId id) const;

    // Queries
    /// Runs collision detection. Returns each pair that began touching since the previous step,
    /// once, sorted by (A, B) with A the earlier-created body. The data is valid until the next Step().
    std::span<const ContactBegin> Step();
    /// Pairs touching after the latest Step().
    [[nodiscard]] size_t TouchingPairCount() const;
    /// Nearest enabled body along the ray within MaxDistance, if any.
    [[nodiscard]] std::optional<RayHit> Raycast(const RayQuery& ray);

    // Diagnostics
    /// Heap blocks taken for Bullet since the first world was made (freed ones are reused, not counted
    /// again), for allocation checks in benchmarks.
    [[nodiscard]] static uint64_t BulletAllocationCount();

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};
