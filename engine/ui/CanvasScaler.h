#pragma once
// Scales a root canvas with the screen from a reference resolution, so that what is laid out for the
// reference covers the same part of every screen: narrower screens than the reference's aspect match its
// width, wider ones its height. The factor is applied when enabled and every frame after.
// On a root canvas it also keeps the canvas inside the screen's safe area (clear of a phone's notch and
// rounded corners): the canvas's rectangle is the screen less the insets, and the factor is for that part.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

class CanvasScaler : public Component {
public:
    Vec2 ReferenceResolution{540.0f, 960.0f}; // pixels the layout is made for
    bool SafeArea = true;                     // a root canvas stays inside the screen's safe area

    /// Pixels per UI unit on a `screen` of pixels for a layout made for `reference`.
    [[nodiscard]] static float FactorFor(Vec2 screen, Vec2 reference);

    void OnEnable() override { apply(); }
    void Update() override { apply(); }

    static void Reflect(Fields& f);

private:
    void apply();
};
