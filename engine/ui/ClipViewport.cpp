/*
 * Keeps the viewport registered with the scene's UIClipping while it is enabled.
 */
#include "engine/ui/ClipViewport.h"

#include "engine/core/Scene.h"
#include "engine/ui/UIClipping.h"

void ClipViewport::OnEnable() {
    GetScene().Service<UIClipping>().AddViewport(*this);
}

void ClipViewport::OnDisable() {
    // The lookup may give null, and then there is nothing to unregister from.
    if (auto* clipping = GetScene().FindService<UIClipping>()) clipping->RemoveViewport(*this);
}
