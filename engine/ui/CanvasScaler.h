#pragma once
// Scales a root canvas with the screen from a reference resolution, so that what is laid out for the
// reference covers the same part of every screen: narrower screens than the reference's aspect match its
// width, wider ones its height. The factor is applied when enabled and every frame after.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

class CanvasScaler : public Component {
public:
    Vec2 ReferenceResolution{540.0f, 960.0f}; // pixels the layout is made for

    /// Pixels per UI unit on a `screen` of pixels for a layout made for `reference`.
    [[nodiscard]] static float FactorFor(Vec2 screen, Vec2 reference);

    void OnEnable() override { apply(); }
    void Update() override { apply(); }

    static void Reflect(Fields& f);

private:
    void apply();
};
