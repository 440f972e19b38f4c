#pragma once
// The workload on the engine: figures, enemies and pooled bullets are scene objects with sphere
// colliders in the scene's physics world, and hits arrive through its contact delivery.
//
// One scene frame is one workload frame. The physics step at the start of frame n detects on the
// placements of the end of frame n-1 and delivers the contacts; then the components update in
// creation order: Battle (hits, respawn), BulletPool (flight), Squad (march), the enemies (targeting),
// SquadFire (facing, firing, end of the pool's frame).
// Figures, enemies and bullets are root objects: nothing above them moves, and the physics sync then
// reads their placement without composing matrices.

#include "bench/crowd/CrowdWorkload.h"
#include "engine/core/Scene.h"

namespace crowd {

class BulletPool;
class Squad;

class EngineCrowd final : public CrowdWorkload {
public:
    explicit EngineCrowd(const CrowdConfig& config);
    ~EngineCrowd() override;

    void RunFrame(int frame) override;
    [[nodiscard]] size_t SlotCount() const override;
    [[nodiscard]] CrowdStats Finish() const override;
    [[nodiscard]] uint64_t OtherAllocations() const override;

private:
    CrowdStats mStats; // before the scene: its components keep a reference
    Scene mScene;
    Handle<Squad> mSquad;
    Handle<BulletPool> mPool;
};

} // namespace crowd
