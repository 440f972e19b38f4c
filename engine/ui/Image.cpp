/*
 * Reflects the image's fields after the base graphic's, bounds its fill and sizes its node from
 * the sprite.
 */
#include "engine/ui/Image.h"

#include "engine/render/Sprite.h"

void Image::Reflect(Fields& f) {
    Graphic::Reflect(f);
    f.Add("Type", &Image::Type);
    f.Add("Fill", &Image::Fill);
    f.Add("Sprite", &Image::mSprite);
    f.Add("FillAmount", &Image::mFillAmount);
}

void Image::SetFillAmount(float amount) {
    // NaN fails the comparison; 1.7 becomes 1.
    mFillAmount = amount >= 0.0f ? math::Clamp01(amount) : 0.0f; // NaN (0 / 0) draws nothing
}

void Image::SetNativeSize() {
    UINode* node = GetUINode();
    if (!node || !mSprite) return;
    node->SizeDelta = mSprite->RectSize;
}
