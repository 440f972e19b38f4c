/*
 * Keeps a window's depth in the canvas on its own object; without that canvas, reading gives 0 and
 * setting does nothing.
 */
#include "framework/UIBase.h"

#include "engine/ui/Canvas.h"

void UIBase::Reflect(Fields& f) {
    f.Add("Layer", &UIBase::Layer);
}

Canvas* UIBase::canvas() const {
    return GetSceneObject().GetComponent<Canvas>();
}

int UIBase::Depth() const {
    const Canvas* c = canvas();
    return c ? c->SortingOrder() : 0;
}

void UIBase::SetDepth(int depth) {
    if (Canvas* c = canvas()) c->SetSortingOrder(depth);
}

void UIBase::Init() {
    if (Canvas* c = canvas()) c->SortingOverride = true;
}
