#pragma once
// Tweens the node's local scale; unticked axes keep this frame's value.

#include "anim/BaseAnim.h"

class ScaleAnim0 : public AxisAnim {
public:
    Vec3 ScaleScale{1, 1, 1}; // multiplier of the curve, per axis

    void Update() override;

    static void Reflect(Fields& f);
};
