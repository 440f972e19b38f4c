#pragma once
// A texture cut into named sprites: "Textures/Anim/Coin.sheet.json" beside "Textures/Anim/Coin.png".
// A sprite field names one as "Textures/Anim/Coin#3"; every sprite of a sheet shares its one texture, so a
// flip-book's frames draw in one batch.

#include "engine/render/Sprite.h"

#include <memory>
#include <string_view>
#include <vector>

struct SpriteSheet {
    std::shared_ptr<Texture2D> Texture;
    std::vector<std::shared_ptr<const Sprite>> Sprites; // in the file's order

    /// The sprite of that name, or null.
    [[nodiscard]] std::shared_ptr<const Sprite> Find(std::string_view name) const;
};
