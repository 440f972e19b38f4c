#pragma once
// A rectangle of a texture, in pixels, as UI images show it.

#include "engine/core/Math.h"
#include "engine/render/Texture2D.h"

#include <memory>
#include <string>

struct Sprite {
    std::string Name;
    std::shared_ptr<Texture2D> Texture;
    Vec2 RectPosition; ///< lower-left corner in pixels
    Vec2 RectSize;     ///< width and height in pixels
    Vec2 Pivot{0.5f, 0.5f};

    /// The whole texture as one sprite.
    [[nodiscard]] static Sprite FromTexture(std::shared_ptr<Texture2D> texture);
    /// Texture coordinates of the rectangle's lower-left and upper-right corners.
    [[nodiscard]] Vec2 UvMin() const;
    [[nodiscard]] Vec2 UvMax() const;
};
