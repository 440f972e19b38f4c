/*
 * Converts mouse and finger events to screen pixels and passes them to one callback. The press
 * handlers take ownership, the later events are checked against it, and Release gives it up at the
 * last position fed.
 */
#include "engine/platform/PointerSource.h"

void PointerSource::SetWindow(Vec2 windowSize, Vec2 pixelSize) noexcept {
    // Sizes of zero or less keep the previous value, so fromWindow never divides by zero.
    if (windowSize.x > 0 && windowSize.y > 0) mWindowSize = windowSize;
    if (pixelSize.x > 0 && pixelSize.y > 0) mPixelSize = pixelSize;
}

void PointerSource::MouseButton(bool down, Vec2 windowPoint) {
    if (mFinger) return;
    // A repeated press, or a release whose press was ignored, changes nothing and is not fed.
    if (down == mMouseHeld) return;
    mMouseHeld = down;
    feed(down, fromWindow(windowPoint));
}

void PointerSource::MouseMotion(Vec2 windowPoint) {
    // The mouse also moves the pointer while nothing is held (hover), a finger never does.
    if (mFinger) return;
    feed(mMouseHeld, fromWindow(windowPoint));
}

void PointerSource::FingerDown(int64_t finger, Vec2 normalized) {
    if (Held()) return;
    mFinger = finger;
    feed(true, fromNormalized(normalized));
}

void PointerSource::FingerMotion(int64_t finger, Vec2 normalized) {
    if (mFinger == finger) feed(true, fromNormalized(normalized));
}

void PointerSource::FingerUp(int64_t finger, Vec2 normalized) {
    if (mFinger != finger) return;
    mFinger.reset();
    feed(false, fromNormalized(normalized));
}

void PointerSource::Release() {
    if (!Held()) return;
    mMouseHeld = false;
    mFinger.reset();
    feed(false, mLast);
}

Vec2 PointerSource::fromWindow(Vec2 p) const noexcept {
    const Vec2 scale(mPixelSize.x / mWindowSize.x, mPixelSize.y / mWindowSize.y);
    // For a 540 x 960 window with 1080 x 1920 pixels, (270, 240) becomes (540, 1440): y is flipped
    // in window units, then scaled.
    return {p.x * scale.x, (mWindowSize.y - p.y) * scale.y};
}

Vec2 PointerSource::fromNormalized(Vec2 n) const noexcept {
    return {n.x * mPixelSize.x, (1.0f - n.y) * mPixelSize.y};
}

void PointerSource::feed(bool held, Vec2 position) {
    mLast = position;
    if (mFeed) mFeed(held, position);
}
