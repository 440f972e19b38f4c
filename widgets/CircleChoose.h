#pragma once
// Designer values for a carousel picker, kept for the templates that carry them; it has no behaviour.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/HorizontalLayoutGroup.h"

class CircleChoose : public Component {
public:
    float CenterPos = 0;
    Handle<HorizontalLayoutGroup> Content;

    static void Reflect(Fields& f) {
        f.Add("CenterPos", &CircleChoose::CenterPos);
        f.Add("Content", &CircleChoose::Content);
    }
};
