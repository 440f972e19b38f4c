#pragma once
// The game's sound effects, played through the audio manager. Shots are throttled: however many figures
// fire, at most a few shot sounds start per second of real time.

#include "engine/core/Scene.h"

#include <string>

class Node;

class GameSounds : public SceneService {
public:
    static constexpr float kShotInterval = 0.25f; // seconds of real time between shot sounds

    /// The current scene's sounds.
    [[nodiscard]] static GameSounds& Current() { return Scene::Current().Service<GameSounds>(); }

    /// Loads every clip the game plays, so that no hit reads a file.
    void Preload();
    /// A squad shot; dropped when the last one started less than kShotInterval ago.
    void Shot();
    void Play(const std::string& name);
    /// The clip of the button's ButtonSound, if it has one.
    void Button(Node& button);
    [[nodiscard]] int ShotsPlayed() const noexcept { return mShotsPlayed; }

private:
    float mLastShot = -1e9f;
    int mShotsPlayed = 0;
};
