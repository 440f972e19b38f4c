/*
 * Checks that an Image limits its fill amount and can size its node from its sprite.
 */
#include "engine/ui/Image.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "tests/common/SceneRunner.h"
#include "tests/common/UIFixtures.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <utility>

namespace {

using namespace ui_fixtures;

TEST(Image, FillAmountStaysWithinZeroAndOneAndNativeSizeIsTheSpritesPixels) {
    SceneRunner run;
    SceneObject& o = RectAt(run.scene(), "I", CanvasRoot(run.scene()).GetNode(), 0, 0, 10, 10);
    Image& image = o.AddComponent<Image>();
    // Not-a-number is false in every ordered comparison, so a plain clamp could let it through;
    // here it must become 0.
    const std::pair<float, float> fills[] = {
        {0.75f, 0.75f}, {1.5f, 1.0f}, {-0.5f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (auto [in, out] : fills) {
        image.SetFillAmount(in);
        EXPECT_FLOAT_EQ(image.FillAmount(), out) << in;
    }
    image.SetNativeSize(); // no sprite: nothing changes
    EXPECT_EQ(o.GetUINode()->SizeDelta, Vec2(10, 10));
    // The sprite covers the whole texture, so its native size is 64 x 32, unlike the node's 10 x
    // 10.
    auto sprite = std::make_shared<Sprite>(Sprite::FromTexture(std::make_shared<Texture2D>(64, 32)));
    image.SetSprite(sprite);
    image.SetNativeSize();
    EXPECT_EQ(o.GetUINode()->SizeDelta, Vec2(64, 32));
}

} // namespace
