#pragma once
// Spins its node about its own forward (z) axis, one full turn per second of frame time.

#include "engine/core/Component.h"

class Rotater : public Component {
public:
    void Update() override;
};
