#pragma once
// The crowd workload's rules as plain float arithmetic, shared by every mode so that all of them
// produce bit-identical check numbers. Nothing here may be contracted into fused multiply-adds.

#include "engine/core/Math.h"

namespace crowd {

inline constexpr double FrameTime = 1.0 / 60.0; // seconds
inline constexpr float FrameTimeF = static_cast<float>(FrameTime);
inline constexpr float FigureRadius = 0.5f;
inline constexpr float EnemyRadius = 0.5f;
inline constexpr float BulletRadius = 0.1f;
inline constexpr float TargetRangeSqr = 225.0f; // range 15, squared
inline constexpr double FireInterval = 0.2;     // seconds
inline constexpr int BulletLifetime = 600;      // frames
inline constexpr int EnemyHp = 20;
inline constexpr int SquadColumns = 11;

/// Where enemy k of a block of `count` sits while its wave is at the start line; z is relative.
struct EnemyHome {
    double X = 0.0;
    double Z = 0.0;
};

[[nodiscard]] Vec3 FigureStart(int index);
/// z of a figure that started at z0, after `frame` frames (no accumulated rounding).
[[nodiscard]] float FigureZ(float z0, int frame);
[[nodiscard]] EnemyHome EnemyHomeOf(int index, int count);
[[nodiscard]] Vec3 EnemyStart(const EnemyHome& home);
/// Position of an enemy in the wave that respawns ahead of a squad whose front is at squadZ.
[[nodiscard]] Vec3 EnemyRespawn(const EnemyHome& home, float squadZ);

/// Inline: it runs S x E times a frame.
[[nodiscard]] inline bool InTargetRange(const Vec3& figure, const Vec3& enemy) {
    const float dx = figure.x - enemy.x;
    const float dy = figure.y - enemy.y;
    const float dz = figure.z - enemy.z;
    return (dx * dx + dy * dy) + dz * dz <= TargetRangeSqr;
}
/// Unit vector from `from` to `to`, zero when they coincide.
[[nodiscard]] Vec3 AimDirection(const Vec3& from, const Vec3& to);
[[nodiscard]] Vec3 TurnFacing(const Vec3& facing, const Vec3& dir);
/// Per-frame displacement of a bullet fired along dir.
[[nodiscard]] Vec3 BulletStep(const Vec3& dir);
/// Advances a figure's fire timer by one targeted frame; true when it fires.
[[nodiscard]] bool AdvanceFireTimer(double& timer);
[[nodiscard]] float CentreDistance(const Vec3& a, const Vec3& b);
/// Strict bullet-enemy overlap: centre distance below the sum of the radii.
[[nodiscard]] bool BulletHitsEnemy(const Vec3& bullet, const Vec3& enemy);

} // namespace crowd
