/*
 * Adds the texture to the fields reflected by the base graphic.
 */
#include "engine/ui/RawImage.h"

#include "engine/render/Texture.h"

void RawImage::Reflect(Fields& f) {
    Graphic::Reflect(f);
    f.Add("Texture", &RawImage::mTexture);
}
