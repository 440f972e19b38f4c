/*
 * Finds the camera at creation, builds the material at the first enabling and passes the drawn
 * image through it in the render callback. Enabling also sets the camera's depth-texture bit and
 * disabling clears it, so the material outlives a disable while the depth request does not.
 */
#include "render/CameraEffect.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

void CameraEffect::Reflect(Fields& f) {
    f.Add("BlendTex", &CameraEffect::BlendTex);
    f.Add("LeastDepth", &CameraEffect::LeastDepth);
    f.Add("BlendColor", &CameraEffect::BlendColor);
}

void CameraEffect::OnCreate() {
    currentCamera = Handle<Camera>(GetSceneObject().GetComponent<Camera>());
    if (!currentCamera)
        Log::Error("CameraEffect on \"" + GetSceneObject().Name() +
                   "\": the object has no Camera to draw after");
}

void CameraEffect::OnEnable() {
    // Built once: the three fields are read here a single time, and enabling again reuses the
    // material as it stands.
    if (!postEffectMat) {
        // A missing shader is logged by Find; the material without one copies the image unchanged.
        postEffectMat = std::make_shared<Material>(Shader::Find(kShader));
        postEffectMat->Name = kShader;
        postEffectMat->SetTexture("_BlendTex", BlendTex);
        postEffectMat->SetFloat("_LeastDepth", LeastDepth);
        postEffectMat->SetColor("_BlendColor", BlendColor);
    }
    // Or-ing leaves the camera's other depth-mode bits alone; with no camera found in OnCreate the
    // step is skipped.
    if (Camera* camera = currentCamera.Get()) camera->DepthTextureMode |= Camera::DepthTexture;
}

void CameraEffect::OnDisable() {
    if (Camera* camera = currentCamera.Get()) camera->DepthTextureMode &= ~Camera::DepthTexture;
}

void CameraEffect::OnRenderImage(RenderTexture& source, RenderTexture* destination) {
    Graphics::Blit(&source, destination, postEffectMat.get()); // no material: a plain copy
}
