#pragma once
// Designer data for a moving camera; it has no behaviour of its own (the squad controller moves the camera).

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

class CameraMove : public Component {
public:
    Vec3 Dir = Vec3::Forward();
    float Speed = 3.0f;

    static void Reflect(Fields& f);
};
