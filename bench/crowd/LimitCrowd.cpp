/*
 * Runs the crowd rules on plain arrays, testing bullets against enemies directly instead of
 * through a physics world. A frame settles hits on the positions the previous frame left, then
 * respawns, flies bullets, moves figures, picks targets and fires. That order and the order in
 * which slots are reused decide which bullet hits which enemy, so both must stay in step with the
 * engine mode.
 */
#include "bench/crowd/LimitCrowd.h"

#include <algorithm>

namespace crowd {

LimitCrowd::LimitCrowd(const CrowdConfig& config) {
    mFigures.resize(static_cast<std::size_t>(config.Figures));
    for (int i = 0; i < config.Figures; ++i) {
        Figure& f = mFigures[static_cast<std::size_t>(i)];
        f.Position = FigureStart(i);
        // Kept because each frame computes z from the start position and not from the last one.
        f.StartZ = f.Position.z;
    }
    mEnemies.resize(static_cast<std::size_t>(config.Enemies));
    for (int k = 0; k < config.Enemies; ++k) {
        Enemy& e = mEnemies[static_cast<std::size_t>(k)];
        e.Home = EnemyHomeOf(k, config.Enemies);
        e.Position = EnemyStart(e.Home);
    }
    mAliveEnemies = config.Enemies;
}

void LimitCrowd::RunFrame(int frame) {
    applyHits();
    respawnIfCleared();
    // Bullets fly before any are fired, so a new bullet stays at its figure's position until the
    // next frame.
    advanceBullets();
    moveFigures(frame);
    retarget();
    faceAndFire(frame);
    // released slots become reusable from the next frame on, last released first
    mFree.insert(mFree.end(), mReleased.begin(), mReleased.end());
    mReleased.clear();
}

CrowdStats LimitCrowd::Finish() const {
    CrowdStats stats = mStats;
    stats.ActiveEnd = mActiveSlots;
    // Figure 0 stands in the front row, so its z is the squad's front; an empty squad counts as 0.
    stats.SquadZ = mFigures.empty() ? 0.0f : mFigures.front().Position.z;
    stats.FacingSum = 0.0;
    for (const Figure& f : mFigures) {
        stats.FacingSum += static_cast<double>(f.Facing.x) + static_cast<double>(f.Facing.z);
    }
    return stats;
}

void LimitCrowd::applyHits() {
    // Walking slots then enemies in ascending order visits the overlaps in (slot, enemy) order; a slot
    // stops at its first live enemy, and an enemy that died earlier in the walk no longer counts.
    for (std::size_t s = 0; s < mSlots.size(); ++s) {
        if (!mSlots[s].Active) {
            continue;
        }
        for (Enemy& e : mEnemies) {
            if (!e.Alive || !BulletHitsEnemy(mSlots[s].Position, e.Position)) {
                continue;
            }
            // The bullet is spent on any hit, whether or not the enemy dies.
            release(static_cast<int>(s));
            ++mStats.Hits;
            // Testing for exactly 0 is enough: dead enemies are skipped above, so hit points fall
            // one at a time and never pass it.
            if (--e.Hp == 0) {
                e.Alive = false;
                --mAliveEnemies;
                ++mStats.Kills;
            }
            break;
        }
    }
}

void LimitCrowd::respawnIfCleared() {
    if (mAliveEnemies > 0 || mEnemies.empty()) {
        return;
    }
    // Figures have not moved yet this frame, so this is the front as of the previous frame.
    const float squadZ = mFigures.empty() ? 0.0f : mFigures.front().Position.z;
    for (Enemy& e : mEnemies) {
        e.Position = EnemyRespawn(e.Home, squadZ);
        e.Hp = EnemyHp;
        e.Alive = true;
    }
    mAliveEnemies = static_cast<int>(mEnemies.size());
    ++mStats.Waves;
}

void LimitCrowd::advanceBullets() {
    for (std::size_t s = 0; s < mSlots.size(); ++s) {
        Slot& slot = mSlots[s];
        if (!slot.Active) {
            continue;
        }
        // A bullet fired in frame n has age 1 in frame n+1. On reaching 600 it is released without
        // moving, so it makes at most 599 steps of 1/6 unit, just under 100 units.
        if (++slot.Age >= BulletLifetime) {
            release(static_cast<int>(s));
        } else {
            slot.Position = slot.Position + slot.Step;
        }
    }
}

void LimitCrowd::moveFigures(int frame) {
    for (Figure& f : mFigures) {
        f.Position.z = FigureZ(f.StartZ, frame);
    }
}

// Enemies are walked in ascending order and later ones overwrite earlier ones: with enemies 3 and
// 7 both in range, the figure ends up on 7.
void LimitCrowd::retarget() {
    for (Figure& f : mFigures) {
        f.Target = -1;
    }
    for (std::size_t k = 0; k < mEnemies.size(); ++k) {
        const Enemy& e = mEnemies[k];
        if (!e.Alive) {
            continue;
        }
        for (Figure& f : mFigures) {
            if (InTargetRange(f.Position, e.Position)) {
                f.Target = static_cast<int>(k);
            }
        }
    }
}

// A figure without a target keeps its facing and its timer, so time toward the next shot resumes
// where it stopped.
void LimitCrowd::faceAndFire(int frame) {
    for (Figure& f : mFigures) {
        if (f.Target < 0) {
            continue;
        }
        ++mStats.TargetedFigureFrames;
        const Vec3 dir = AimDirection(f.Position, mEnemies[static_cast<std::size_t>(f.Target)].Position);
        f.Facing = TurnFacing(f.Facing, dir);
        if (AdvanceFireTimer(f.Timer)) {
            fire(f.Position, dir, frame);
        }
    }
    // Within a frame the count only falls before firing and only rises during it, so sampling here
    // catches the true peak.
    mStats.BulletsPeak = std::max<std::int64_t>(mStats.BulletsPeak, mActiveSlots);
}

void LimitCrowd::fire(const Vec3& from, const Vec3& dir, int frame) {
    int slot = 0;
    // Slots released earlier in this frame are still in mReleased, so the pool can grow even
    // though one has just come free.
    if (mFree.empty()) {
        slot = static_cast<int>(mSlots.size());
        mSlots.emplace_back();
        // the free lists never hold more than every slot, so they grow only with the pool
        if (mFree.capacity() < mSlots.capacity()) {
            mFree.reserve(mSlots.capacity());
            mReleased.reserve(mSlots.capacity());
        }
    } else {
        slot = mFree.back();
        mFree.pop_back();
    }
    // Taken only after the slot exists, since growing the pool can move its elements and leave an
    // older reference dangling.
    Slot& s = mSlots[static_cast<std::size_t>(slot)];
    s.Position = from;
    s.Step = BulletStep(dir);
    s.Age = 0;
    s.Active = true;
    ++mActiveSlots;
    ++mStats.Fired;
    // Frames start at 1, so the initial -1 means that nothing has been fired yet.
    if (mStats.FirstFireFrame < 0) {
        mStats.FirstFireFrame = frame;
    }
    mStats.LastFireFrame = frame;
}

// Expects a slot in flight, or the active count would drop twice. The position stays as it was;
// clearing Active is what takes the slot out of the hit and flight walks.
void LimitCrowd::release(int slot) {
    mSlots[static_cast<std::size_t>(slot)].Active = false;
    --mActiveSlots;
    mReleased.push_back(slot);
}

} // namespace crowd
