#include "engine/platform/Vibration.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

namespace {

// Desktop browsers have navigator.vibrate too (and do nothing with it); a page buzzes on touch devices only.
// clang-format off
EM_JS(void, pageVibrate, (const int* pattern, int count), {
    if (typeof navigator !== "object" || typeof navigator.vibrate !== "function") return;
    if (!(navigator.maxTouchPoints > 0)) return;
    // Before the player's first touch the browser refuses, with an error on the console.
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    navigator.vibrate(count === 1 ? HEAP32[pattern >> 2] : Array.from(HEAP32.subarray(pattern >> 2, (pattern >> 2) + count)));
});
// clang-format on

} // namespace
#endif

void Vibration::Buzz(int milliseconds) {
    if (!mActive || milliseconds <= 0) return;
    const float now = mScene.GetClock().RealTime();
    if (now - mLast < kInterval) {
        ++mDropped;
        return;
    }
    mLast = now;
    send(&milliseconds, 1);
}

void Vibration::Pattern(std::initializer_list<int> milliseconds) {
    if (!mActive || milliseconds.size() == 0) return;
    mLast = mScene.GetClock().RealTime();
    send(milliseconds.begin(), milliseconds.size());
}

void Vibration::send(const int* pattern, size_t count) {
    ++mTaken;
#if defined(__EMSCRIPTEN__)
    if (mMotor) pageVibrate(pattern, static_cast<int>(count));
#else
    (void)pattern, (void)count; // no motor on a desktop
#endif
}
