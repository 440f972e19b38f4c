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
    /// The curve at physics time − startTime − delay, or nothing while that is at most 0 (the delay keeps
    /// whatever value the property has).
    [[nodiscard]] std::optional<float> sample(float startTime, float delay) const;
    /// Flagged axes take `animated`, the others keep `current`.
    [[nodiscard]] static Vec3 pick(Vec3 current, Vec3 animated, bool x, bool y, bool z);

    bool mIsPlaying = false;
};
