#pragma once
// The phone's vibration motor, for the game's touch feel. Buzzes are rate-limited: a horde recruits and loses
// figures by the hundred, and a phone that buzzes for each of them only hums. In a page it is
// navigator.vibrate on a touch device; on a desktop, and everywhere else, nothing buzzes (the counts still
// say what would have).

#include "engine/core/Scene.h"

#include <cstddef>
#include <initializer_list>

class Vibration : public SceneService {
public:
    static constexpr float kInterval = 0.15f; // seconds of real time from one buzz to the next that is taken

    explicit Vibration(Scene& scene) : mScene(scene) {}

    /// Whether buzzes reach the motor: a run with a player in a window (App connects it); not headless, where
    /// nobody holds the phone, though the counts go on.
    void ConnectMotor(bool connected) noexcept { mMotor = connected; }
    /// Whether the player wants buzzes (the settings' switch); on until they turn it off, for the run.
    [[nodiscard]] bool Active() const noexcept { return mActive; }
    void SetActive(bool active) noexcept { mActive = active; }

    /// A buzz of `milliseconds`; dropped while switched off or within kInterval of the last one taken.
    void Buzz(int milliseconds);
    /// On, off, on... in milliseconds, for a rare moment (a win): dropped only while switched off.
    void Pattern(std::initializer_list<int> milliseconds);

    /// How many buzzes and patterns were taken, and dropped by the rate limit.
    [[nodiscard]] int Taken() const noexcept { return mTaken; }
    [[nodiscard]] int Dropped() const noexcept { return mDropped; }

private:
    void send(const int* pattern, size_t count); // allocates nothing: buzzes come in the horde's frames

    Scene& mScene;
    [[maybe_unused]] bool mMotor = false; // read where a motor can be reached (a page)
    bool mActive = true;
    float mLast = -1e9f; // real time of the last buzz taken
    int mTaken = 0;
    int mDropped = 0;
};
