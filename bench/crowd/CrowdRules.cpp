/*
 * Holds the arithmetic of the crowd: start positions, marching, aiming, firing and the hit test.
 * The functions keep no state; the fire timer belongs to the caller. The order of operations and
 * the float or double type of each step are part of the result, so changing either can change the
 * check numbers.
 */
#include "bench/crowd/CrowdRules.h"

#include <cmath>

namespace crowd {
namespace {
constexpr float kHitDistance = BulletRadius + EnemyRadius;

// Smallest number of columns whose square holds count: 50 gives 8, because 7 * 7 = 49 is too few.
int columnsFor(int count) {
    int cols = 0;
    while (cols * cols < count) {
        ++cols;
    }
    return cols;
}

float sqrLength(const Vec3& d) {
    return (d.x * d.x + d.y * d.y) + d.z * d.z;
}
} // namespace

Vec3 FigureStart(int index) {
    return {static_cast<float>(-5 + index % SquadColumns), 0.0f, static_cast<float>(-(index / SquadColumns))};
}

float FigureZ(float z0, int frame) {
    return static_cast<float>(static_cast<double>(z0) + frame * 5.0 * FrameTime);
}

// Needs count of at least 1, since zero columns would divide by zero. For 50 enemies there are 8
// columns and 7 rows, spanning x -6 to 6 and z 30 to 80.
EnemyHome EnemyHomeOf(int index, int count) {
    const int cols = columnsFor(count);
    const int rows = (count + cols - 1) / cols;
    const int c = index % cols;
    const int r = index / cols;
    EnemyHome home;
    home.X = cols == 1 ? 0.0 : -6.0 + (12.0 * c) / (cols - 1);
    home.Z = rows == 1 ? 30.0 : 30.0 + (50.0 * r) / (rows - 1);
    return home;
}

Vec3 EnemyStart(const EnemyHome& home) {
    return {static_cast<float>(home.X), 0.0f, static_cast<float>(home.Z)};
}

Vec3 EnemyRespawn(const EnemyHome& home, float squadZ) {
    return {static_cast<float>(home.X), 0.0f,
            static_cast<float>(home.Z + (static_cast<double>(squadZ) + 30.0))};
}

Vec3 AimDirection(const Vec3& from, const Vec3& to) {
    const Vec3 v = to - from;
    const float len = std::sqrt(sqrLength(v));
    // Keeps coinciding points from producing NaN through 0 / 0.
    if (len == 0.0f) {
        return Vec3::Zero();
    }
    return {v.x / len, v.y / len, v.z / len};
}

Vec3 TurnFacing(const Vec3& facing, const Vec3& dir) {
    return facing + (dir - facing) * FrameTimeF;
}

Vec3 BulletStep(const Vec3& dir) {
    return dir * static_cast<float>(10.0 * FrameTime);
}

bool AdvanceFireTimer(double& timer) {
    timer = timer + FrameTime;
    if (timer >= FireInterval) {
        // Subtracting instead of resetting to 0 carries the overshoot into the next interval.
        timer -= FireInterval;
        return true;
    }
    return false;
}

float CentreDistance(const Vec3& a, const Vec3& b) {
    return std::sqrt(sqrLength(a - b));
}

bool BulletHitsEnemy(const Vec3& bullet, const Vec3& enemy) {
    return CentreDistance(bullet, enemy) < kHitDistance;
}

} // namespace crowd
