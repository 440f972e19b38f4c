#pragma once
// Gives a rendered object its own material with its own copy of the main texture, so that painting into the
// texture (splashes) changes this object alone.

#include "engine/core/Component.h"

class MatInit : public Component {
public:
    void Start() override;
};
