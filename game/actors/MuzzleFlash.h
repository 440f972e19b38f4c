#pragma once
// A flash at the muzzle as a shot leaves: on a child of the shot, it shows from the frame the shot is fired
// and shrinks away over Duration seconds (the shot has gone less than a unit by then), then stops drawing.
// Shots are pooled: every reuse enables it again.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

class MuzzleFlash : public Component {
public:
    float Duration = 0.05f; // seconds

    void OnEnable() override;
    void Update() override;

    static void Reflect(Fields& f);

private:
    Vec3 mScale{1, 1, 1};
    float mAge = 0;
    bool mScaleTaken = false;
};
