#pragma once
// Base of the curve tweens: a curve sampled against physics time, a play-on-enable flag and a playing flag.
// It animates nothing itself; the members write one property each.

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Fields.h"

#include <optional>

class BaseAnim : public Component {
public:
    ::Curve Curve;            // sample value against elapsed seconds
    bool PlayOnAwake = false; // start the tween when the component is enabled

    virtual void Play() { mIsPlaying = true; }
    virtual void Stop() { mIsPlaying = false; }
    [[nodiscard]] bool IsPlaying() const noexcept { return mIsPlaying; }

    static void Reflect(Fields& f);

protected:
    /// The members' Play: playing, and the curve's time starts again from now.
    void restart();
    /// The curve's time starts again from now; the playing flag stays.
    void restartClock();
    /// The curve at physics time − start − delay, or nothing while that is at most 0 (the delay keeps
    /// whatever value the property has).
    [[nodiscard]] std::optional<float> sample(float delay) const;
    /// Flagged axes take `animated`, the others keep `current`.
    [[nodiscard]] static Vec3 pick(Vec3 current, Vec3 animated, bool x, bool y, bool z);

    bool mIsPlaying = false;
    float mStartTime = 0; // physics time; 0 until the first Play or enabling with PlayOnAwake
};

/// The tweens of a vector (angles, position, scale): a delay and an on/off flag per axis. Enabling with
/// PlayOnAwake restarts the curve's time without touching the playing flag.
class AxisAnim : public BaseAnim {
public:
    float DelayTime = 0; // seconds of physics time before the curve starts
    bool DoX = false;
    bool DoY = false;
    bool DoZ = false;

    /// Restarts the curve from 0 after the delay.
    void Play() override { restart(); }
    void OnEnable() override;

protected:
    /// Adds DelayTime, DoX, DoY, DoZ in that order; the members add their own fields around them.
    static void reflectAxes(Fields& f);
    /// `current` with the flagged axes set to the curve's value times `scale`; nothing during the delay.
    [[nodiscard]] std::optional<Vec3> animate(const Vec3& current, const Vec3& scale, bool useZ = true) const;
};
