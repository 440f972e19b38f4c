#include "engine/ui/Graphic.h"

#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIMaterials.h"

void Graphic::Reflect(Fields& f) {
    f.Add("Color", &Graphic::Color);
    f.Add("RaycastTarget", &Graphic::RaycastTarget);
    f.Add("Material", &Graphic::mMaterial);
}

std::shared_ptr<Material> Graphic::GetMaterial() const {
    return mMaterial ? mMaterial : GetScene().Service<UIMaterials>().Default();
}

Canvas* Graphic::GetCanvas() const {
    return GetSceneObject().GetComponentInParent<Canvas>();
}

// A rectangle test; without a UI node no point is inside.
bool Graphic::Contains(Vec2 screenPoint) const {
    const UINode* node = GetUINode();
    return node && node->ScreenRect().Contains(screenPoint);
}

void Graphic::OnEnable() {
    // A scene with a graphic takes pointer events and draws its canvas; both find it by walking the UI.
    (void)GetScene().Service<EventSystem>();
    (void)GetScene().Service<CanvasRenderer>();
}
