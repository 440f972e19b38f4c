#pragma once
// Base of the UI's drawn elements: a colour and a material on a UI node, and whether it takes pointer hits.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/UINode.h"

#include <memory>

class Canvas;
class Material;

class Graphic : public Component {
public:
    Rgba Color = Rgba::White();
    /// Takes pointer hits (the topmost such graphic under the pointer gets the event).
    bool RaycastTarget = true;

    // Material
    /// Its own material, or the engine's default UI material when it has none.
    [[nodiscard]] std::shared_ptr<Material> GetMaterial() const;
    /// Null goes back to the default material.
    void SetMaterial(std::shared_ptr<Material> material) { mMaterial = std::move(material); }
    /// Its own material only; null when it draws with the default.
    [[nodiscard]] const std::shared_ptr<Material>& OwnMaterial() const noexcept { return mMaterial; }

    // Placement
    /// The UI node it draws in, or null on a plain node (such a graphic is never drawn or hit).
    [[nodiscard]] UINode* GetUINode() const { return GetSceneObject().GetUINode(); }
    /// The nearest canvas on its object or above; null when it is outside every canvas.
    [[nodiscard]] Canvas* GetCanvas() const;
    /// Whether a screen point (pixels) falls on it.
    [[nodiscard]] virtual bool Contains(Vec2 screenPoint) const;

    void OnEnable() override;

    static void Reflect(Fields& f);

private:
    std::shared_ptr<Material> mMaterial;
};
