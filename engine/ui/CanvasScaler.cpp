/*
 * Works out how many pixels one UI unit takes on the current screen and writes that to the canvas
 * and its UI node. On a root node with SafeArea set, it also overwrites the node's anchors, pivot,
 * size and position on every update, so values set there by other code do not last.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/core/Scene.h"
#include "engine/core/UINode.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

void CanvasScaler::Reflect(Fields& f) {
    f.Add("ReferenceResolution", &CanvasScaler::ReferenceResolution);
    f.Add("SafeArea", &CanvasScaler::SafeArea);
}

float CanvasScaler::FactorFor(Vec2 screen, Vec2 reference) {
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    // Compares aspect ratios without dividing, then takes the smaller of the two scales. For a 540
    // x 960 reference, a 1080 x 1920 screen gives 2, and a 1200 x 960 one is wider and gives 1.
    const bool wider = screen.x * reference.y > reference.x * screen.y;
    return wider ? screen.y / reference.y : screen.x / reference.x;
}

void CanvasScaler::apply() {
    UINode* ui = GetNode().AsUI();
    const Node* parent = GetNode().Parent();
    const bool root = ui && !(parent && parent->AsUI());
    const Vec2 screen = GetScene().ScreenSize();
    ScreenInsets in;
    if (root && SafeArea) {
        // Insets that leave less than half the screen are not a phone's edges: they are ignored.
        const ScreenInsets given = GetScene().SafeInsets();
        in = {std::max(0.0f, given.Left), std::max(0.0f, given.Right), std::max(0.0f, given.Bottom),
              std::max(0.0f, given.Top)};
        if (in.Left + in.Right > screen.x / 2 || in.Bottom + in.Top > screen.y / 2) in = {};
        // A root node's rectangle is in pixels: the screen, anchors 0 to 1, less the insets.
        ui->AnchorMin = {0, 0};
        ui->AnchorMax = {1, 1};
        ui->Pivot = {0.5f, 0.5f};
        ui->SizeDelta = {-(in.Left + in.Right), -(in.Bottom + in.Top)};
        // A left inset of 40 alone makes the rectangle 40 narrower and moves its centre 20 to the
        // right.
        ui->AnchoredPosition = {(in.Left - in.Right) / 2, (in.Bottom - in.Top) / 2};
    }
    const Vec2 safe(screen.x - in.Left - in.Right, screen.y - in.Bottom - in.Top);
    const float factor = FactorFor(safe, ReferenceResolution);
    if (Canvas* canvas = GetSceneObject().GetComponent<Canvas>()) canvas->ScaleFactor = factor;
    if (ui) ui->UnitScale = factor;
}
