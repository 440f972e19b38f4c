#pragma once
// The primary pointer (mouse or first touch) as the game reads it, in screen pixels with the origin at the
// lower left and y up. The platform layer, a scripted input file or a test feeds it; each frame's BeginFrame
// turns the fed state into pressed / released edges.

#include "engine/core/Math.h"
#include "engine/core/Scene.h"

class Input : public SceneSystem {
public:
    /// The current scene's input.
    [[nodiscard]] static Input& Current() { return Scene::Current().Service<Input>(); }

    // Reading (valid during the frame)
    [[nodiscard]] bool PointerPressed() const noexcept { return mPressed; } ///< went down this frame
    [[nodiscard]] bool PointerHeld() const noexcept { return mHeld; }
    [[nodiscard]] bool PointerReleased() const noexcept { return mReleased; } ///< went up this frame
    /// Screen position in pixels as a Vec3 with z = 0.
    [[nodiscard]] Vec3 PointerPosition() const noexcept { return {mPosition.x, mPosition.y, 0.0f}; }

    // Feeding: the state the pointer will have in the next frame
    void FeedPointer(bool held, Vec2 position) noexcept {
        mNextHeld = held;
        mNextPosition = position;
        if (held && !mHeldSinceLastFrame) mTapPending = true; // a press and release between two frames
        mHeldSinceLastFrame = mHeldSinceLastFrame || held;
    }
    [[nodiscard]] bool FedHeld() const noexcept { return mNextHeld; }
    [[nodiscard]] Vec2 FedPosition() const noexcept { return mNextPosition; }

    [[nodiscard]] SystemRank Rank() const noexcept override { return SystemRank::Input; }
    void BeginFrame() override {
        const bool wasHeld = mHeld;
        mHeld = mNextHeld;
        mPosition = mNextPosition;
        mPressed = (!wasHeld && mHeld) || (mTapPending && !wasHeld);
        mReleased = wasHeld && !mHeld;
        mTapPending = false;
        mHeldSinceLastFrame = mHeld;
    }

private:
    bool mPressed = false;
    bool mHeld = false;
    bool mReleased = false;
    Vec2 mPosition;
    bool mNextHeld = false;
    Vec2 mNextPosition;
    bool mTapPending = false;
    bool mHeldSinceLastFrame = false;
};
