#pragma once
// Keeps its element's width equal to Target's width plus Offset, every frame; its height stays.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/UINode.h"

class HorizontalSizeAdjust : public Component {
public:
    Handle<UINode> Target; // whose width is followed; without one nothing changes
    float Offset = 0;      // pixels added to the target's width

    void Update() override;

    static void Reflect(Fields& f);
};
