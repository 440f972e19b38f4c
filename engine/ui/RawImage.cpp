#include "engine/ui/RawImage.h"

#include "engine/render/Texture.h"

GAME_REGISTER_COMPONENT(RawImage);

void RawImage::Reflect(Fields& f) {
    Graphic::Reflect(f);
    f.Add("Texture", &RawImage::mTexture);
}
