/*
 * Keeps a canvas in the scene's CanvasWalk while it is enabled and works out its place among
 * nested canvases. Parents are looked up through the node tree on each call, so moving a node
 * needs no update here.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/UINode.h"
#include "engine/ui/CanvasWalk.h"

void Canvas::Reflect(Fields& f) {
    f.Add("SortingOverride", &Canvas::SortingOverride);
    // The canvas's own number, not the one it may inherit.
    f.Add("SortingOrder", &Canvas::mSortingOrder);
    f.Add("ScaleFactor", &Canvas::ScaleFactor);
}

int Canvas::SortingOrder() const {
    // Without the override a nested canvas takes its parent's answer, up to the first override or
    // the root.
    if (SortingOverride) return mSortingOrder;
    const Canvas* parent = ParentCanvas();
    return parent ? parent->SortingOrder() : mSortingOrder;
}

Canvas* Canvas::ParentCanvas() const {
    for (const Node* n = GetNode().Parent(); n; n = n->Parent())
        if (Canvas* c = n->GetComponent<Canvas>()) return c;
    return nullptr;
}

Canvas& Canvas::RootCanvas() {
    Canvas* root = this;
    while (Canvas* parent = root->ParentCanvas())
        root = parent;
    return *root;
}

void Canvas::OnEnable() {
    GetScene().Service<CanvasWalk>().AddCanvas(*this);
    // Only a root canvas sets the unit scale, and only on being enabled.
    if (ParentCanvas()) return;
    if (UINode* ui = GetNode().AsUI()) ui->UnitScale = ScaleFactor;
}

void Canvas::OnDisable() {
    if (auto* walk = GetScene().FindService<CanvasWalk>()) walk->RemoveCanvas(*this);
}
