#include "render/TexturePack.h"

#include "engine/render/Sprite.h"

GAME_REGISTER_COMPONENT(TexturePack);

void TexturePack::Reflect(Fields& f) {
    f.Add("SpList", &TexturePack::SpList);
}
