/*
 * Forwards named clips to the audio manager, with a time gate in front of the shot sound.
 */
#include "game/actors/GameSounds.h"

#include "engine/audio/AudioSource.h" // MusicManager.h needs it complete
#include "engine/core/Node.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "framework/ButtonSound.h"
#include "framework/MusicManager.h"

void GameSounds::Preload() {
    for (const char* name : {"Shot", "Hit", "BossHit", "Death", "Recruit", "Win", "Lose"})
        MusicManager::Instance().LoadSound(name);
}

void GameSounds::Shot() {
    const float now = Time::RealTime();
    // A dropped shot leaves mLastShot alone: of shots at 0, 0.1 and 0.3 seconds, the first and
    // third sound.
    if (now - mLastShot < kShotInterval) return;
    mLastShot = now;
    ++mShotsPlayed;
    Play("Shot");
}

void GameSounds::Play(const std::string& name) {
    MusicManager::Instance().PlaySound(name);
}

void GameSounds::Button(Node& button) {
    // A button without the component or without a clip stays silent.
    if (ButtonSound* sound = button.GetComponent<ButtonSound>(); sound && sound->Sound)
        MusicManager::Instance().PlayButtonSound(sound->Sound);
}
