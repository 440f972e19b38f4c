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

bool Graphic::Contains(Vec2 screenPoint) const {
    const UINode* node = GetUINode();
    return node && node->ScreenRect().Contains(screenPoint);
}

void Graphic::OnEnable() {
    GetScene().Service<EventSystem>().AddGraphic(*this);
    GetScene().Service<CanvasRenderer>().AddGraphic(*this);
}

void Graphic::OnDisable() {
    if (auto* events = GetScene().FindService<EventSystem>()) events->RemoveGraphic(*this);
    if (auto* canvas = GetScene().FindService<CanvasRenderer>()) canvas->RemoveGraphic(*this);
}
