#include "game/actors/GameSounds.h"

#include "engine/core/Time.h"
#include "engine/audio/AudioSource.h" // MusicManager.h needs it complete
#include "framework/MusicManager.h"

void GameSounds::Shot() {
    const float now = Time::RealTime();
    if (now - mLastShot < kShotInterval) return;
    mLastShot = now;
    ++mShotsPlayed;
    Play("Shot");
}

void GameSounds::Play(const std::string& name) { MusicManager::Instance().PlaySound(name); }
