/*
 * At start, copies the renderer's _MainTex and its material, points the new material at the new
 * texture and only then hands it to the renderer. Each failed check reports and returns before
 * anything has changed.
 */
#include "render/MatInit.h"

#include "engine/core/ContentError.h"
#include "engine/core/Fields.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

void MatInit::Start() {
    auto fail = [this](const char* problem) {
        ReportContentError(*this, std::string(problem) + "; the object keeps its material");
    };
    Renderer* renderer = GetSceneObject().GetComponent<Renderer>();
    if (!renderer) return fail("there is no renderer");
    const std::shared_ptr<Material> own = renderer->GetMaterial();
    // The cast also gives null for a texture that is not a Texture2D, so that case is reported as
    // missing too.
    auto source = own ? std::dynamic_pointer_cast<Texture2D>(own->GetTexture("_MainTex")) : nullptr;
    if (!source) return fail("the material has no _MainTex texture");
    auto copy = std::make_shared<Texture2D>(source->Width(), source->Height());
    copy->Name = source->Name;
    copy->Filter = source->Filter;
    copy->Wrap = source->Wrap;
    Texture2D::Copy(*source, *copy);
    auto material = std::make_shared<Material>(*own);
    material->SetTexture("_MainTex", copy);
    renderer->SetMaterial(material);
}
