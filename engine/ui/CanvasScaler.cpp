/*
 * Derives one factor from the screen size and writes it to the canvas and its UI node.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/core/Scene.h"
#include "engine/core/UINode.h"
#include "engine/ui/Canvas.h"

void CanvasScaler::Reflect(Fields& f) {
    f.Add("ReferenceResolution", &CanvasScaler::ReferenceResolution);
}

float CanvasScaler::FactorFor(Vec2 screen, Vec2 reference) {
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    // Compares aspects without dividing: 1080x1440 against 540x960 gives 1036800 > 777600, so
    // height decides, 1440 / 960 = 1.5.
    const bool wider = screen.x * reference.y > reference.x * screen.y;
    return wider ? screen.y / reference.y : screen.x / reference.x;
}

void CanvasScaler::apply() {
    const float factor = FactorFor(GetScene().ScreenSize(), ReferenceResolution);
    if (Canvas* canvas = GetSceneObject().GetComponent<Canvas>()) canvas->ScaleFactor = factor;
    // Set here too, because Canvas passes ScaleFactor to its node only in OnEnable.
    if (UINode* ui = GetNode().AsUI()) ui->UnitScale = factor;
}
