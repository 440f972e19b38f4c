/*
 * Copies the target's width plus Offset onto its own node each frame if both exist; 200 with an
 * Offset of -20 gives 180.
 */
#include "widgets/HorizontalSizeAdjust.h"

#include "engine/core/SceneObject.h"

void HorizontalSizeAdjust::Reflect(Fields& f) {
    f.Add("Target", &HorizontalSizeAdjust::Target);
    f.Add("Offset", &HorizontalSizeAdjust::Offset);
}

void HorizontalSizeAdjust::Update() {
    const UINode* target = Target.Get();
    UINode* own = GetSceneObject().GetUINode();
    if (target && own) own->SizeDelta.x = target->SizeDelta.x + Offset;
}
