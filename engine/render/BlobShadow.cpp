/*
 * Turns each shadow component into one flat square to draw. OnCreate gives it a material, by
 * default one looked up once and shared through the scene, and AppendDrawItems derives the
 * square's place and size from the node's world matrix.
 */
#include "engine/render/BlobShadow.h"

#include "engine/assets/ResourceStore.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace {

// The material every shadow of a scene shares unless it is given its own.
struct SharedShadowLook : SceneService {
    std::shared_ptr<Material> Look;
    // Tells "not looked for yet" from "looked for and not found", as Look is null in both cases.
    bool Tried = false;
};

const Mesh& disc() {
    // A unit square facing up; the shader rounds it off.
    static const std::shared_ptr<const Mesh> square = Mesh::Plane(1.0f, 1.0f, 1);
    return *square;
}

} // namespace

void BlobShadow::Reflect(Fields& f) {
    Renderer::Reflect(f);
    f.Add("Radius", &BlobShadow::Radius);
    f.Add("Opacity", &BlobShadow::Opacity);
    f.Add("Lift", &BlobShadow::Lift);
}

void BlobShadow::OnCreate() {
    if (GetSharedMaterial()) {
        return;
    }
    auto& shared = GetScene().Service<SharedShadowLook>();
    if (!shared.Tried) {
        shared.Tried = true; // a missing shader is reported once
        if (auto shader = Shader::Find("BlobShadow", GetScene().Service<ResourceStore>())) {
            shared.Look = std::make_shared<Material>(std::move(shader));
            shared.Look->Name = "Blob shadow";
        }
    }
    // Still null if the shader was not found; AppendDrawItems then adds nothing.
    SetSharedMaterial(shared.Look);
}

void BlobShadow::AppendDrawItems(std::vector<DrawItem>& out) {
    const Material* look = GetSharedMaterial().get();
    if (look == nullptr) {
        return;
    }
    const glm::mat4& world = GetNode().LocalToWorld();
    // The lengths of the X and Z columns are the node's scale along those axes, and the larger one
    // keeps the shadow round. With scale (2, 5, 3) and Radius 0.5 it is 2 * 0.5 * 3 = 3 units
    // across. Lift is added in world units, unscaled.
    const float scale = std::max(glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[2])));
    const float across = 2.0f * Radius * scale;
    const glm::vec3 centre = glm::vec3(world[3]) + glm::vec3(0.0f, Lift, 0.0f);
    const glm::mat4 model =
        glm::scale(glm::translate(glm::mat4(1.0f), centre), glm::vec3(across, 1.0f, across));
    Rgba colour = look->GetColor("_Color");
    colour.a *= std::clamp(Opacity, 0.0f, 1.0f);
    out.push_back({&disc(), look, model, colour});
}
