#pragma once
// Tweens the node's local Euler angles; unticked axes keep this frame's value.

#include "anim/BaseAnim.h"

class EulerAnim : public BaseAnim {
public:
    Vec3 EulerScale{180, 180, 180}; // degrees per curve unit, per axis
    float DelayTime = 0;            // seconds of physics time before the curve starts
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
