#pragma once
// Runs after the enemies have picked the squad's targets: every targeted figure turns toward its
// enemy and fires on its own rhythm, then the pool closes its frame.

#include "bench/crowd/CrowdWorkload.h"
#include "engine/core/Component.h"

namespace crowd {

class BulletPool;
class Squad;

class SquadFire final : public Component {
public:
    SquadFire(CrowdStats& stats, Handle<Squad> squad, Handle<BulletPool> pool);

    void Update() override;

private:
    CrowdStats& mStats;
    Handle<Squad> mSquad;
    Handle<BulletPool> mPool;
};

} // namespace crowd
