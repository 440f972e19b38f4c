#pragma once
// Mouse and touch as the one primary pointer the game reads. Whoever goes down first (the mouse, or a finger)
// owns the pointer until it lets go; other fingers are ignored meanwhile. Window coordinates (window units,
// origin top left) become screen pixels (origin lower left, y up).

#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
#include <optional>

class PointerSource {
public:
    using FeedCallBack = std::function<void(bool held, Vec2 position)>;

    explicit PointerSource(FeedCallBack feed) : mFeed(std::move(feed)) {}

    /// Window size in window units and drawable size in pixels; they differ on high-density displays.
    void SetWindow(Vec2 windowSize, Vec2 pixelSize) noexcept;

    // Events
    /// The primary mouse button, at a point in window units.
    void MouseButton(bool down, Vec2 windowPoint);
    void MouseMotion(Vec2 windowPoint);
    /// Fingers at points normalised to 0..1 across the window, from the top left.
    void FingerDown(int64_t finger, Vec2 normalized);
    void FingerMotion(int64_t finger, Vec2 normalized);
    void FingerUp(int64_t finger, Vec2 normalized);
    /// Lets a held pointer go (focus lost: its release may never arrive).
    void Release();

    [[nodiscard]] bool Held() const noexcept { return mMouseHeld || mFinger.has_value(); }

private:
    [[nodiscard]] Vec2 fromWindow(Vec2 windowPoint) const noexcept;
    [[nodiscard]] Vec2 fromNormalized(Vec2 normalized) const noexcept;
    void feed(bool held, Vec2 position);

    FeedCallBack mFeed;
    Vec2 mWindowSize{540.0f, 960.0f};
    Vec2 mPixelSize{540.0f, 960.0f};
    bool mMouseHeld = false;
    std::optional<int64_t> mFinger;
    Vec2 mLast;
};
