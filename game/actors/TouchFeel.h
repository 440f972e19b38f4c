#pragma once
// The buzzes of the game's moments, each its own length so that a player tells them apart; the engine's
// Vibration drops those that come too close together.

#include "engine/core/Scene.h"
#include "engine/platform/Vibration.h"

namespace touch_feel {

constexpr int kRecruitMs = 15;
constexpr int kDeathMs = 40;
constexpr int kBossHitMs = 25;

inline void Recruit() {
    Scene::Current().Service<Vibration>().Buzz(kRecruitMs);
}
inline void Death() {
    Scene::Current().Service<Vibration>().Buzz(kDeathMs);
}
inline void BossHit() {
    Scene::Current().Service<Vibration>().Buzz(kBossHitMs);
}
inline void Win() {
    Scene::Current().Service<Vibration>().Pattern({80, 60, 160});
}

} // namespace touch_feel
