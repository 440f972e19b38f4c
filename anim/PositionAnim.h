#pragma once
// Tweens a position: the anchored position of the UI node (UI) or the local position. Flagged axes are
// written as curve × scale + offset; the offset is also added to the unflagged axes, every frame. Only this
// tween has a stopped state: nothing is written until Play (or enabling with PlayOnAwake) and after Stop.

#include "anim/BaseAnim.h"

class PositionAnim : public AxisAnim {
public:
    Vec3 PosScale{1, 1, 1}; // multiplier of the curve, per axis
    bool UI = true;         // the UI node's anchored position (x, y) instead of the local position
    Vec3 Offset;            // added to every axis, animated or not

    /// Freezes the position where it was last written.
    void Stop() override { BaseAnim::Stop(); }
    void OnEnable() override;
    void Update() override;

    static void Reflect(Fields& f);
};
