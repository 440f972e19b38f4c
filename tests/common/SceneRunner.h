#pragma once
// A scene stepped at a fixed frame time, for deterministic tests.

#include "engine/core/Scene.h"

class SceneRunner {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit SceneRunner(uint32_t seed = 1) : mScene(seed) {}

    Scene& scene() { return mScene; }
    /// Runs `count` frames of `seconds` each.
    void Frames(int count, float seconds = kFrame) {
        for (int i = 0; i < count; ++i)
            mScene.Frame(seconds);
    }
    /// Runs frames until `seconds` of real time have passed.
    void RunFor(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

private:
    Scene mScene;
};
