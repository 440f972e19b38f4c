#pragma once
// A depth-blend pass on the camera of its object: what the camera drew goes through a material of the shader
// "Cunstom/CameraEffect", made at the first enabling, and the camera makes a depth texture for it while the
// effect is enabled.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"
#include "engine/render/PostRenderPass.h"

#include <memory>

class Camera;
class Material;
class Texture;

class CameraEffect : public Component, public PostRenderPass {
public:
    static constexpr const char* kShader = "Cunstom/CameraEffect";

    std::shared_ptr<Texture> BlendTex; ///< "_BlendTex"
    float LeastDepth = 0.5f;           ///< "_LeastDepth": 0 at the camera, 1 at its far plane
    Rgba BlendColor{0, 0, 0, 0};       ///< "_BlendColor"; its alpha is how far deep pixels move

    /// The effect's material; null until the first enabling. Later changes of the fields do not reach it.
    [[nodiscard]] const std::shared_ptr<Material>& EffectMaterial() const noexcept { return postEffectMat; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnRenderImage(RenderTexture& source, RenderTexture* destination) override;

    static void Reflect(Fields& f);

private:
    std::shared_ptr<Material> postEffectMat;
    Handle<Camera> currentCamera;
};
