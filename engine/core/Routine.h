#pragma once
// Engine-driven routines: C++20 coroutines that the scene resumes across frames.
//
//   Routine Blink(Component& c) { for (;;) { Toggle(); co_await WaitSeconds{0.5f}; } }
//   StartRoutine(Blink(*this));

#include "engine/core/Coroutine.h"

#include <cstdint>
#include <exception>
#include <utility>

/// Resume after this many seconds of game (scaled) time.
struct WaitSeconds {
    float Seconds = 0;
};
/// Resume at the end of this frame, after rendering.
struct WaitEndOfFrame {};

class Routine {
public:
    enum class Wait { None, Seconds, EndOfFrame };

    struct promise_type {
        Wait WaitKind = Wait::None;
        float WaitSeconds = 0;
        std::exception_ptr Error;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { Error = std::current_exception(); }
        coro::suspend_always await_transform(::WaitSeconds w) noexcept {
            WaitKind = Wait::Seconds;
            WaitSeconds = w.Seconds;
            return {};
        }
        coro::suspend_always await_transform(WaitEndOfFrame) noexcept {
            WaitKind = Wait::EndOfFrame;
            return {};
        }
    };
    using CoroutineHandle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(CoroutineHandle h) : mHandle(h) {}
    Routine(Routine&& other) noexcept : mHandle(std::exchange(other.mHandle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            mHandle = std::exchange(other.mHandle, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    [[nodiscard]] bool Done() const noexcept { return !mHandle || mHandle.done(); }
    [[nodiscard]] promise_type& Promise() const { return mHandle.promise(); }
    /// Runs until the next wait; rethrows what the body threw.
    void Resume();

private:
    void Reset() noexcept {
        if (mHandle) mHandle.destroy();
        mHandle = {};
    }
    CoroutineHandle mHandle;
};

/// Names a started routine; Component::StopRoutine ends it.
struct RoutineHandle {
    uint32_t Id = 0;
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};
