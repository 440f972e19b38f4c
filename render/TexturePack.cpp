/*
 * Reflects the sprite list as a single field, "SpList".
 */
#include "render/TexturePack.h"

#include "engine/render/Sprite.h"

void TexturePack::Reflect(Fields& f) {
    f.Add("SpList", &TexturePack::SpList);
}
