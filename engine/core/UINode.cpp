#include "engine/core/UINode.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

Rect UINode::ParentRect() const {
    if (const Node* p = Parent(); p && p->AsUI()) return p->AsUI()->ScreenRect();
    const Vec2 screen = Owner().GetScene().ScreenSize();
    return {0, 0, screen.x, screen.y};
}

float UINode::UnitPixels() const {
    float k = 1.0f;
    for (const Node* p = Parent(); p && p->AsUI(); p = p->Parent())
        k *= p->AsUI()->UnitScale;
    return k;
}

Rect UINode::ScreenRect() const {
    const Rect parent = ParentRect();
    const float k = UnitPixels();
    const Vec2 size(parent.width * (AnchorMax.x - AnchorMin.x) + SizeDelta.x * k,
                    parent.height * (AnchorMax.y - AnchorMin.y) + SizeDelta.y * k);
    const Vec2 anchorLow(parent.x + parent.width * AnchorMin.x, parent.y + parent.height * AnchorMin.y);
    const Vec2 anchorHigh(parent.x + parent.width * AnchorMax.x, parent.y + parent.height * AnchorMax.y);
    // The anchored position is the pivot's offset from its reference point between the anchors.
    const Vec2 reference(anchorLow.x + (anchorHigh.x - anchorLow.x) * Pivot.x,
                         anchorLow.y + (anchorHigh.y - anchorLow.y) * Pivot.y);
    const Vec2 pivotAt = reference + AnchoredPosition * k;
    const Vec3 scale = LocalScale();
    const Vec2 scaled(size.x * scale.x, size.y * scale.y);
    return {pivotAt.x - scaled.x * Pivot.x, pivotAt.y - scaled.y * Pivot.y, scaled.x, scaled.y};
}
