#pragma once
// Pins its node's world height to 0.61 every frame.

#include "engine/core/Component.h"

class PosReset : public Component {
public:
    static constexpr float kHeight = 0.61f;

    void Update() override;
};
