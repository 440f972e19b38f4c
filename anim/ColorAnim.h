#pragma once
// Tweens the colour channels of the graphic on its node; unticked channels keep this frame's value.

#include "anim/BaseAnim.h"

class ColorAnim : public BaseAnim {
public:
    float DelayTime = 0; // seconds of physics time before the curve starts
    bool DoR = false;
    bool DoG = false;
    bool DoB = false;
    bool DoA = false;

    /// Restarts the curve from 0 after the delay.
    void Play() override { restart(); }
    void OnEnable() override;
    void Update() override;

    static void Reflect(Fields& f);
};
