/*
 * Gives a camera its own render texture at start, made with the settings of its present target,
 * and shows it in a raw image. If the camera, the image or that target is missing, an error is
 * logged and nothing is changed.
 */
#include "render/AutoNewRenderTexture.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"

void AutoNewRenderTexture::Reflect(Fields& f) {
    f.Add("Cam", &AutoNewRenderTexture::Cam);
    f.Add("RImg", &AutoNewRenderTexture::RImg);
}

void AutoNewRenderTexture::Start() {
    const std::string where = "AutoNewRenderTexture on \"" + GetSceneObject().Name() + "\": ";
    Camera* camera = Cam.Get();
    RawImage* image = RImg.Get();
    if (!camera || !image) {
        Log::Error(where + (camera ? "RImg" : "Cam") + " is not set");
        return;
    }
    if (!camera->TargetTexture) {
        Log::Error(where + "Cam \"" + camera->GetSceneObject().Name() +
                   "\" has no TargetTexture to take the settings from");
        return;
    }
    // The previous target stays as it was: other instances may still draw into it.
    std::shared_ptr<RenderTexture> target = RenderTexture::CreateLike(*camera->TargetTexture);
    // Camera and image share ownership of one texture, so the image shows what the camera draws.
    camera->TargetTexture = target;
    image->SetTexture(std::move(target));
}
