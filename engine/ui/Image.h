#pragma once
// A UI image: a sprite drawn over the node's rectangle, whole (simple) or cut to a fill amount (filled).

#include "engine/ui/Graphic.h"

#include <memory>

struct Sprite;

class Image : public Graphic {
public:
    enum class ImageType { Simple, Filled };
    /// The direction a filled image grows in from its origin (left or bottom).
    enum class FillMethod { Horizontal, Vertical };

    ImageType Type = ImageType::Simple;
    FillMethod Fill = FillMethod::Horizontal;

    [[nodiscard]] const std::shared_ptr<const Sprite>& GetSprite() const noexcept { return mSprite; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { mSprite = std::move(sprite); }

    /// 0..1: the part of a filled image that is drawn.
    [[nodiscard]] float FillAmount() const noexcept { return mFillAmount; }
    /// Clamped to 0..1.
    void SetFillAmount(float amount);

    /// Sizes the node to the sprite's pixel size; nothing without a sprite.
    void SetNativeSize();

    static void Reflect(Fields& f);

private:
    std::shared_ptr<const Sprite> mSprite;
    float mFillAmount = 1.0f;
};

GAME_ENUM_NAMES(Image::ImageType, {"Simple", 0}, {"Filled", 1})
GAME_ENUM_NAMES(Image::FillMethod, {"Horizontal", 0}, {"Vertical", 1})
