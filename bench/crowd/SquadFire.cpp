/*
 * Turns the squad's targets into facings, shots and statistics once per frame. Positions and
 * targets are spans over the squad's own vectors, read by the same index.
 */
#include "bench/crowd/SquadFire.h"

#include "bench/crowd/BulletPool.h"
#include "bench/crowd/CrowdRules.h"
#include "bench/crowd/Enemy.h"
#include "bench/crowd/Figure.h"
#include "bench/crowd/Squad.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace crowd {

SquadFire::SquadFire(CrowdStats& stats, Handle<Squad> squad, Handle<BulletPool> pool)
    : mStats(stats), mSquad(squad), mPool(pool) {
}

void SquadFire::Update() {
    Squad& squad = *mSquad;
    BulletPool& pool = *mPool;
    const int frame = static_cast<int>(GetScene().GetClock().FrameCount());
    const std::span<const Vec3> positions = squad.Positions();
    const std::span<const Enemy*> targets = squad.Targets();
    for (size_t i = 0; i < positions.size(); ++i) {
        const Enemy* target = targets[i];
        // An untargeted figure keeps its facing, and its fire timer stands still until it has a
        // target again.
        if (!target) {
            continue;
        }
        ++mStats.TargetedFigureFrames;
        Figure& figure = squad.FigureAt(i);
        const Vec3 dir = AimDirection(positions[i], target->GetNode().Position());
        figure.Facing = TurnFacing(figure.Facing, dir);
        if (AdvanceFireTimer(figure.Timer)) {
            // The bullet takes the aim direction, not figure.Facing, so a shot does not depend on
            // how far the turn has come.
            pool.Fire(positions[i], dir);
            ++mStats.Fired;
            if (mStats.FirstFireFrame < 0) {
                mStats.FirstFireFrame = frame;
            }
            mStats.LastFireFrame = frame;
        }
    }
    // Sampled after the last shot and before EndFrame, so this frame's new bullets count toward
    // the peak.
    mStats.BulletsPeak = std::max<std::int64_t>(mStats.BulletsPeak, pool.ActiveCount());
    pool.EndFrame();
}

} // namespace crowd
