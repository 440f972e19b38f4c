/*
 * Ages the object on frame time and writes the share left as alpha; disabling the renderer ends
 * the work, as Update then returns early.
 */
#include "game/actors/FadeAway.h"

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <algorithm>

void FadeAway::Reflect(Fields& f) {
    f.Add("Delay", &FadeAway::Delay);
    f.Add("Duration", &FadeAway::Duration);
}

void FadeAway::Update() {
    Renderer* renderer = GetSceneObject().GetComponent<Renderer>();
    if (!renderer || !renderer->Enabled()) return;
    mAge += Time::DeltaTime();
    // With the defaults, age 2.75 gives 0.5; a Duration of 0 hides at once without dividing.
    const float left = Duration > 0 ? 1.0f - std::clamp((mAge - Delay) / Duration, 0.0f, 1.0f) : 0.0f;
    if (left <= 0.0f) {
        renderer->SetEnabled(false);
        return;
    }
    if (const std::shared_ptr<Material> material = renderer->GetMaterial()) {
        Rgba colour = material->GetColor("_Color");
        colour.a = left;
        material->SetColor("_Color", colour);
    }
}
