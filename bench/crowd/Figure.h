#pragma once
// One squad member: where it faces and when it may fire next. The squad moves it.

#include "engine/core/Component.h"

namespace crowd {

class Figure final : public Component {
public:
    Vec3 Facing = Vec3::Forward(); // turns toward the target; spheres never show it
    double Timer = 0.0;            // seconds of targeted time toward the next shot
};

} // namespace crowd
