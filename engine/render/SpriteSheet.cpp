/*
 * Finds a sheet's sprite by linear scan; the first of duplicate names wins.
 */
#include "engine/render/SpriteSheet.h"

std::shared_ptr<const Sprite> SpriteSheet::Find(std::string_view name) const {
    for (const std::shared_ptr<const Sprite>& s : Sprites)
        if (s->Name == name) return s;
    return nullptr;
}
