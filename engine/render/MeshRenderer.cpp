#include "engine/render/MeshRenderer.h"

#include "engine/core/Fields.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

GAME_REGISTER_COMPONENT(MeshRenderer);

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
    const std::shared_ptr<const Mesh> mesh = filter->GetMesh();
    if (!mesh) {
        return;
    }
    // The filter keeps the mesh alive for the frame; built-in shapes live for the whole run.
    for (const std::shared_ptr<Material>& material : GetSharedMaterials()) {
        if (material) {
            out.push_back(
                {mesh.get(), material.get(), GetNode().LocalToWorld(), material->GetColor("_Color")});
        }
    }
}
