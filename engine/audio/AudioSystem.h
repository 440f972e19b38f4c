#pragma once
// The scene's link to the audio device: hands the device the scene's real time at the start of every frame,
// so voices end on the same clock as the scheduler's delayed calls. Made by the first audio source that
// plays.

#include "engine/core/Scene.h"

class AudioDevice;

class AudioSystem : public SceneSystem {
public:
    /// Plays through the engine's shared device; its clock jumps to this scene's real time at once.
    explicit AudioSystem(Scene& scene);

    [[nodiscard]] AudioDevice& Device() const noexcept { return mDevice; }
    [[nodiscard]] SystemRank Rank() const noexcept override { return SystemRank::Audio; }
    void BeginFrame() override;

private:
    Scene& mScene;
    AudioDevice& mDevice;
};
