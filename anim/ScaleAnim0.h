#pragma once
// Tweens the node's local scale; unticked axes keep this frame's value.

#include "anim/BaseAnim.h"

class ScaleAnim0 : public BaseAnim {
public:
    Vec3 ScaleScale{1, 1, 1}; // multiplier of the curve, per axis
    float DelayTime = 0;      // seconds of physics time before the curve starts
    bool DoX = false;
    bool DoY = false;
    bool DoZ = false;

    /// Restarts the curve from 0 after the delay.
    void Play() override;
    void OnEnable() override;
    void Update() override;

    static void Reflect(Fields& f);

private:
    float mStartTime = 0; // physics time
};
