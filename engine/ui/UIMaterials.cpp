#include "engine/ui/UIMaterials.h"

#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

UIMaterials::UIMaterials(Scene& scene) : mScene(scene) {
}

UIMaterials::~UIMaterials() = default;

UIMaterials& UIMaterials::Current() {
    return Scene::Current().Service<UIMaterials>();
}

const std::shared_ptr<Material>& UIMaterials::Default() {
    // A missing shader still gives a material, so graphics keep working; the error says which file.
    if (!mDefault) mDefault = std::make_shared<Material>(FindShader(kDefaultShader));
    return mDefault;
}

std::shared_ptr<const Shader> UIMaterials::FindShader(std::string_view name) {
    // Logs which file is missing or broken.
    return Shader::Find(name, mScene.Service<ResourceStore>());
}
