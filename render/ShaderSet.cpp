#include "render/ShaderSet.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

#include <memory>

void ShaderSet::Reflect(Fields& f) {
    f.Add("ShaderPath", &ShaderSet::ShaderPath);
}

void ShaderSet::OnCreate() {
    auto* renderer = GetSceneObject().GetComponent<Renderer>();
    if (!renderer) return;
    const auto& materials = renderer->GetMaterials();
    if (ShaderPath.empty()) {
        // Materials made from the shaders and dropped: the renderer keeps its own, so nothing changes.
        for (const std::shared_ptr<Material>& material : materials)
            [[maybe_unused]] const auto unused = std::make_shared<Material>(material->GetShader());
        return;
    }
    for (const std::shared_ptr<Material>& material : materials) {
        std::shared_ptr<const Shader> shader = Shader::Find(ShaderPath);
        if (!shader) {
            // Find has said why; a material without a shader would vanish, so it keeps the one it has.
            Log::Error("ShaderSet on \"" + GetSceneObject().Name() + "\": ShaderPath \"" + ShaderPath +
                       "\" names no shader; the materials keep theirs");
            return;
        }
        material->SetShader(std::move(shader));
    }
}
