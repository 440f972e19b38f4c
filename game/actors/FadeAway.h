#pragma once
// Fades the renderer on its object out: after Delay seconds the alpha of its material's "_Color" falls to 0
// over Duration seconds, then the renderer stops drawing. The splat a death leaves on the floor.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

class FadeAway : public Component {
public:
    float Delay = 1.5f;    // seconds at full strength
    float Duration = 2.5f; // seconds of fading

    void OnEnable() override { mAge = 0; }
    void Update() override;

    static void Reflect(Fields& f);

private:
    float mAge = 0; // frame-time seconds since it was enabled
};
