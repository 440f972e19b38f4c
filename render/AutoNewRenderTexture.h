#pragma once
// Gives a camera that draws into a texture a render target of its own before the first frame, and shows
// that target in a raw image, so that every instance of a template draws into its own texture.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"

class Camera;
class RawImage;

class AutoNewRenderTexture : public Component {
public:
    Handle<Camera> Cam;    ///< must already draw into a target texture
    Handle<RawImage> RImg; ///< shows the new target

    void Start() override;

    static void Reflect(Fields& f);
};
