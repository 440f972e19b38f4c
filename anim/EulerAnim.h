#pragma once
// Tweens the node's local Euler angles; unticked axes keep this frame's value.

#include "anim/BaseAnim.h"

class EulerAnim : public AxisAnim {
public:
    Vec3 EulerScale{180, 180, 180}; // degrees per curve unit, per axis

    void Update() override;

    static void Reflect(Fields& f);
};
