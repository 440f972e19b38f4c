/*
 * Flash blends every material in mLit towards white and Update counts the flash down until restore
 * writes back the colours that takeMaterials read, which must therefore be read before the first
 * flash.
 */
#include "game/actors/HitFlash.h"

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

void HitFlash::Reflect(Fields& f) {
    f.Add("Duration", &HitFlash::Duration);
    f.Add("Strength", &HitFlash::Strength);
    f.Add("Cooldown", &HitFlash::Cooldown);
}

void HitFlash::Start() {
    takeMaterials();
}

void HitFlash::takeMaterials() {
    if (!mLit.empty()) return;
    for (MeshRenderer* r : GetSceneObject().GetComponentsInChildren<MeshRenderer>())
        if (std::shared_ptr<Material> own = r->GetMaterial()) mLit.push_back({own, own->GetColor("_Color")});
}

void HitFlash::Flash() {
    if (mRest > 0) return;
    takeMaterials();
    for (const Lit& l : mLit) {
        const Rgba& c = l.Own;
        // With Strength 0.6 a channel of 0.5 becomes 0.5 + 0.5 * 0.6 = 0.8; blending from the
        // stored colour keeps repeated flashes from adding up.
        l.Surface->SetColor("_Color", {c.r + (1 - c.r) * Strength, c.g + (1 - c.g) * Strength,
                                       c.b + (1 - c.b) * Strength, c.a});
    }
    mLeft = Duration;
    mRest = Cooldown;
}

void HitFlash::Update() {
    const float dt = Time::DeltaTime();
    mRest -= dt;
    if (mLeft <= 0) return;
    mLeft -= dt;
    if (mLeft <= 0) restore();
}

void HitFlash::restore() {
    mLeft = 0;
    for (const Lit& l : mLit)
        l.Surface->SetColor("_Color", l.Own);
}
