/*
 * Keeps a renderer's materials beside flags that tell which of them are its own. GetMaterial and
 * GetMaterials go through ownAt, which swaps a shared material for a copy the first time; setting
 * shared materials clears the flags again. Enabling and disabling enter and remove the renderer in
 * the scene's SceneRenderer.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/SceneRenderer.h"

void Renderer::Reflect(Fields& f) {
    f.Add("Materials", &Renderer::mMaterials);
}

std::shared_ptr<Material> Renderer::GetSharedMaterial() const {
    return mMaterials.empty() ? nullptr : mMaterials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (mMaterials.empty()) {
        mMaterials.resize(1);
    }
    mMaterials.front() = std::move(material);
    if (!mOwn.empty()) {
        mOwn.front() = false;
    }
}

// The index must lie within mMaterials; both callers see to that.
std::shared_ptr<Material>& Renderer::ownAt(std::size_t index) {
    // mOwn can be shorter than mMaterials, and the new entries count as shared.
    if (mOwn.size() < mMaterials.size()) {
        mOwn.resize(mMaterials.size(), false);
    }
    std::shared_ptr<Material>& slot = mMaterials[index];
    if (!mOwn[index] && slot) {
        auto copy = std::make_shared<Material>(*slot);
        copy->Name = slot->Name + " (own)";
        slot = std::move(copy);
    }
    // An empty slot is marked too, though there was nothing to copy.
    mOwn[index] = true;
    return slot;
}

std::shared_ptr<Material> Renderer::GetMaterial() {
    return mMaterials.empty() ? nullptr : ownAt(0);
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    SetSharedMaterial(std::move(material));
    // SetSharedMaterial clears a flag but does not create one, so the first entry may still be
    // missing here.
    mOwn.resize(std::max<std::size_t>(mOwn.size(), 1), false);
    mOwn.front() = true;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    mMaterials = std::move(materials);
    mOwn.assign(mMaterials.size(), false);
}

const std::vector<std::shared_ptr<Material>>& Renderer::GetMaterials() {
    for (std::size_t i = 0; i < mMaterials.size(); ++i) {
        ownAt(i);
    }
    return mMaterials;
}

bool Renderer::OwnsMaterial(std::size_t index) const noexcept {
    return index < mOwn.size() && mOwn[index];
}

void Renderer::OnEnable() {
    GetScene().Service<SceneRenderer>().addRenderer(*this);
}

void Renderer::OnDisable() {
    if (auto* renderer = GetScene().FindService<SceneRenderer>()) {
        renderer->removeRenderer(*this);
    }
}
