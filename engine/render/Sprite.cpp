#include "engine/render/Sprite.h"

Sprite Sprite::FromTexture(std::shared_ptr<Texture2D> texture) {
    Sprite sprite;
    if (texture) {
        sprite.Name = texture->Name;
        sprite.RectSize = {static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    }
    sprite.Texture = std::move(texture);
    return sprite;
}

Vec2 Sprite::UvMin() const {
    if (!Texture) {
        return Vec2::Zero();
    }
    return {RectPosition.x / static_cast<float>(Texture->Width()),
            RectPosition.y / static_cast<float>(Texture->Height())};
}

Vec2 Sprite::UvMax() const {
    if (!Texture) {
        return Vec2::One();
    }
    return {(RectPosition.x + RectSize.x) / static_cast<float>(Texture->Width()),
            (RectPosition.y + RectSize.y) / static_cast<float>(Texture->Height())};
}
