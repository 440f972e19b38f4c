/*
 * Runs the whole simulation on three flat vectors held by one object, without scene, components or
 * handles. The caller passes the frame number to RunFrame, and the private steps share the vectors
 * and the two running counts, mAliveEnemies and mActiveSlots.
 */
#pragma once
// The workload as plain arrays and a brute-force overlap test: what the frame costs with no engine.

#include "bench/crowd/CrowdRules.h"
#include "bench/crowd/CrowdWorkload.h"

#include <vector>

namespace crowd {

class LimitCrowd final : public CrowdWorkload {
public:
    explicit LimitCrowd(const CrowdConfig& config);

    void RunFrame(int frame) override;
    // Counts every slot in the vector, active or not, so it is not the number of bullets in
    // flight.
    [[nodiscard]] std::size_t SlotCount() const override { return mSlots.size(); }
    [[nodiscard]] CrowdStats Finish() const override;

private:
    struct Figure {
        Vec3 Position;
        float StartZ = 0.0f;
        Vec3 Facing = Vec3::Forward();
        double Timer = 0.0;
        // -1 can never be a vector index, so a new figure starts without a target.
        int Target = -1;
    };
    struct Enemy {
        Vec3 Position;
        EnemyHome Home;
        int Hp = EnemyHp;
        bool Alive = true;
    };
    struct Slot {
        Vec3 Position;
        Vec3 Step;
        int Age = 0;
        bool Active = false;
    };

    void applyHits();
    void respawnIfCleared();
    void advanceBullets();
    void moveFigures(int frame);
    void retarget();
    void faceAndFire(int frame);
    void fire(const Vec3& from, const Vec3& dir, int frame);
    void release(int slot);

    std::vector<Figure> mFigures;
    std::vector<Enemy> mEnemies;
    std::vector<Slot> mSlots;
    std::vector<int> mFree;
    std::vector<int> mReleased;
    int mAliveEnemies = 0;
    int mActiveSlots = 0;
    CrowdStats mStats;
};

} // namespace crowd
