#include "engine/render/MeshRenderer.h"

#include "engine/core/Fields.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

#include <glm/geometric.hpp>

#include <algorithm>

void MeshRenderer::Reflect(Fields& f) {
    Renderer::Reflect(f);
}

void MeshRenderer::AppendDrawItems(std::vector<DrawItem>& out) {
    MeshFilter* filter = mFilter.Get();
    if (filter == nullptr) {
        filter = GetSceneObject().GetComponent<MeshFilter>();
        mFilter = Handle<MeshFilter>(filter);
    }
    if (filter == nullptr) {
        return;
    }
    const glm::mat4 model = GetNode().LocalToWorld();
    // Built-in shapes are one unit across, round about their y axis.
    const float across = std::max(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[2])));
    // The filter keeps the mesh alive for the frame; built-in shapes live for the whole run.
    const Mesh* mesh = filter->DrawnMesh(across);
    if (mesh == nullptr) {
        return;
    }
    for (const std::shared_ptr<Material>& material : GetSharedMaterials()) {
        if (material) {
            out.push_back({mesh, material.get(), model, material->GetColor("_Color")});
        }
    }
}
