#pragma once
// Base of everything drawn in the world. A renderer holds its materials as shared assets until code asks
// for its own: reading GetMaterial() copies the shared material once, so changing it touches this renderer
// alone.

#include "engine/core/Component.h"
#include "engine/render/RenderView.h"

#include <memory>
#include <vector>

class Fields;
class Material;

class Renderer : public Component {
public:
    // Materials
    /// The first material as shared with other renderers; changing it changes them all. Null when none.
    [[nodiscard]] std::shared_ptr<Material> GetSharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// This renderer's own first material: a copy of the shared one, made on the first call. Null when none.
    [[nodiscard]] std::shared_ptr<Material> GetMaterial();
    /// Makes `material` this renderer's own first material, as it is (no copy).
    void SetMaterial(std::shared_ptr<Material> material);
    [[nodiscard]] const std::vector<std::shared_ptr<Material>>& GetSharedMaterials() const noexcept {
        return mMaterials;
    }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    /// Own copies of every material, made on first access, in order.
    [[nodiscard]] const std::vector<std::shared_ptr<Material>>& GetMaterials();
    /// True when the material at `index` belongs to this renderer alone.
    [[nodiscard]] bool OwnsMaterial(std::size_t index) const noexcept;

    // Drawing
    /// Appends what this renderer draws this frame. The pointers stay valid until the frame's drawing ends.
    virtual void AppendDrawItems(std::vector<DrawItem>& out) = 0;

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(Fields& f);

private:
    friend class SceneRenderer;
    std::shared_ptr<Material>& ownAt(std::size_t index);

    std::vector<std::shared_ptr<Material>> mMaterials;
    std::vector<bool>
        mOwn; // parallel to mMaterials; missing entries are shared (templates fill mMaterials alone)
    std::size_t mRegistryIndex = SIZE_MAX;
};
