#include "engine/core/Clock.h"

int Clock::BeginFrame(float seconds) noexcept {
    if (seconds < 0) seconds = 0;
    ++mFrameCount;
    mDelta = seconds * mTimeScale;
    mRealTime += seconds;
    mGameTime += mDelta;
    if (mFixedStep <= 0) {
        mLastStepLength = mDelta;
        return 1;
    }
    mLastStepLength = mFixedStep;
    mFixedAccumulator += mDelta;
    int steps = 0;
    // The small slack keeps float frame times such as 1/60 from missing a step by rounding.
    while (mFixedAccumulator + 1e-7 >= mFixedStep && steps < kMaxStepsPerFrame) {
        mFixedAccumulator -= mFixedStep;
        ++steps;
    }
    if (steps == kMaxStepsPerFrame) mFixedAccumulator = 0; // a long stall: drop the backlog
    return steps;
}

void Clock::AdvanceFixedStep() noexcept {
    mPhysicsTime += mLastStepLength;
}
