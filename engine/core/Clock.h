#pragma once
// The scene's clocks. Every frame advances them by the frame's duration, so runs with the same inputs repeat.

#include <cstdint>

class Clock {
public:
    /// Seconds since the last frame, scaled by the time scale (0 while it is 0).
    [[nodiscard]] float DeltaTime() const noexcept { return mDelta; }
    /// Scaled seconds since start-up.
    [[nodiscard]] float GameTime() const noexcept { return static_cast<float>(mGameTime); }
    /// Unscaled seconds since start-up.
    [[nodiscard]] float RealTime() const noexcept { return static_cast<float>(mRealTime); }
    /// Time of the latest fixed physics step.
    [[nodiscard]] float PhysicsTime() const noexcept { return static_cast<float>(mPhysicsTime); }
    [[nodiscard]] uint64_t FrameCount() const noexcept { return mFrameCount; }

    [[nodiscard]] float TimeScale() const noexcept { return mTimeScale; }
    /// 0 stops frame time; real time goes on.
    void SetTimeScale(float scale) noexcept { mTimeScale = scale < 0 ? 0 : scale; }
    /// Seconds of game time per fixed physics step; 0 means one step per frame.
    [[nodiscard]] float FixedStep() const noexcept { return mFixedStep; }
    void SetFixedStep(float step) noexcept { mFixedStep = step < 0 ? 0 : step; }

    /// Starts a frame lasting `seconds` of real time; returns how many fixed steps are due in it.
    int BeginFrame(float seconds) noexcept;
    /// Advances physics time by one due step.
    void AdvanceFixedStep() noexcept;

private:
    static constexpr int kMaxStepsPerFrame = 8;

    float mDelta = 0;
    double mGameTime = 0;
    double mRealTime = 0;
    double mPhysicsTime = 0;
    double mFixedAccumulator = 0;
    float mLastStepLength = 0;
    float mTimeScale = 1;
    float mFixedStep = 0.02f;
    uint64_t mFrameCount = 0;
};
