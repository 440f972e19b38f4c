/*
 * Checks the drawable UI components on small canvases built by the shared fixtures. The cases
 * cover which material a graphic reports, how an image limits its fill and takes its sprite's
 * size, and how text measures itself with and without a font. Each test makes its own scene, while
 * UIMaterials is reached through Current().
 */
#include "engine/ui/Graphic.h"

#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIMaterials.h"
#include "tests/common/SceneRunner.h"
#include "tests/ui/UIFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

namespace {

using namespace ui_fixtures;

TEST(Graphic, ReadsTheSharedDefaultMaterialUntilItHasItsOwn) {
    SceneRunner run;
    Node& root = CanvasRoot(run.scene()).GetNode();
    Image& a = RectAt(run.scene(), "A", root, 0, 0, 10, 10).AddComponent<Image>();
    Text& b = RectAt(run.scene(), "B", root, 0, 0, 10, 10).AddComponent<Text>();
    // Fatal, because the shader is read through this pointer below.
    ASSERT_NE(a.GetMaterial(), nullptr);
    EXPECT_EQ(a.GetMaterial(), b.GetMaterial());
    ASSERT_NE(a.GetMaterial()->GetShader(), nullptr);
    EXPECT_EQ(a.GetMaterial()->GetShader()->Name(), "UI/Default");
    // GetMaterial falls back to the shared default, whereas OwnMaterial reports only what was set
    // on this graphic.
    EXPECT_EQ(a.OwnMaterial(), nullptr);

    auto own = std::make_shared<Material>(UIMaterials::Current().FindShader("UI/ImageGreyShader"));
    a.SetMaterial(own);
    EXPECT_EQ(a.GetMaterial(), own);
    // Setting null is the way back to the shared material; it does not leave the graphic without
    // one.
    a.SetMaterial(nullptr);
    EXPECT_EQ(a.GetMaterial(), b.GetMaterial());
}

TEST(Graphic, MissingShaderIsAnErrorNamingIt) {
    SceneRunner run;
    LogCapture log;
    EXPECT_EQ(UIMaterials::Current().FindShader("UI/NoSuchShader"), nullptr);
    // The size is asserted before element 0 is read, and it also shows that one failed lookup logs
    // one error.
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Texts(LogLevel::Error)[0].find("UI/NoSuchShader"), std::string::npos);
}

TEST(Image, FillAmountStaysWithinZeroAndOneAndNativeSizeIsTheSpritesPixels) {
    SceneRunner run;
    SceneObject& o = RectAt(run.scene(), "I", CanvasRoot(run.scene()).GetNode(), 0, 0, 10, 10);
    Image& image = o.AddComponent<Image>();
    // NaN needs its own case: every comparison with it is false, so a plain clamp would let it
    // through. Here it must become 0.
    const std::pair<float, float> fills[] = {
        {0.75f, 0.75f}, {1.5f, 1.0f}, {-0.5f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (auto [in, out] : fills) {
        image.SetFillAmount(in);
        EXPECT_FLOAT_EQ(image.FillAmount(), out) << in;
    }
    image.SetNativeSize(); // no sprite: nothing changes
    EXPECT_EQ(o.GetUINode()->SizeDelta, Vec2(10, 10));
    // The sprite covers the whole 64 by 32 texture, so its native size is the texture's size.
    auto sprite = std::make_shared<Sprite>(Sprite::FromTexture(std::make_shared<Texture2D>(64, 32)));
    image.SetSprite(sprite);
    image.SetNativeSize();
    EXPECT_EQ(o.GetUINode()->SizeDelta, Vec2(64, 32));
}

TEST(Text, PreferredSizeIsMeasuredWithTheFontItIsDrawnIn) {
    SceneRunner run;
    SceneObject& o = RectAt(run.scene(), "T", CanvasRoot(run.scene()).GetNode(), 0, 0, 10, 10);
    Text& text = o.AddComponent<Text>();
    text.FontSize = 20;
    text.LineSpacing = 1.5f;
    const std::shared_ptr<Font> font = run.scene().Service<CanvasRenderer>().FindFont(text.Font);
    ASSERT_NE(font, nullptr);
    TextSettings s;
    s.PixelSize = 20;
    // The box is one unit wider than "hello world", so that text just fits on a line, while a
    // further word must wrap.
    o.GetUINode()->SizeDelta.x = font->PreferredWidth("hello world", s) + 1;
    // LineSpacing multiplies the font's own line height, so two lines are expected to be 2 * 1.5 =
    // 3 line heights.
    const float line = font->LineHeight(20) * 1.5f;
    struct Case {
        const char* Content;
        int Lines;
    };
    const Case cases[] = {
        {"", 0}, {"short", 1}, {"hello world", 1}, {"hello world again", 2}, {"a\nb", 2},
        {"hello world hello world", 2}};
    for (const Case& c : cases) {
        text.SetText(c.Content);
        EXPECT_FLOAT_EQ(text.PreferredHeight(), static_cast<float>(c.Lines) * line) << c.Content;
    }
    text.SetText("ab\nabcd");
    // The widest line decides: "abcd" counts and the shorter "ab" before the break does not.
    EXPECT_FLOAT_EQ(text.PreferredWidth(), font->PreferredWidth("abcd", s));
}

TEST(Text, PreferredSizeIsEstimatedWhenNoFontCanBeLoaded) {
    SceneRunner run;
    // Points the store at a folder with no assets, so the font lookup fails and the estimate is
    // used.
    run.scene().Service<ResourceStore>().SetRoot(std::filesystem::path(testing::TempDir()) / "no-assets-here");
    SceneObject& o = RectAt(run.scene(), "T", CanvasRoot(run.scene()).GetNode(), 0, 0, 110, 10);
    Text& text = o.AddComponent<Text>();
    text.FontSize = 20; // glyphs 11 px, so 10 a line; lines 24 px
    LogCapture log;
    struct Case {
        const char* Content;
        int Lines;
    };
    // With ten glyphs a line, "hello world" (11) does not fit, so "hello world again" takes one
    // line per word. The 25 unbroken letters split into 10, 10 and 5. The last text is 20 bytes
    // but ten UTF-8 characters and must stay on one line, so characters are counted, not bytes.
    const Case cases[] = {
        {"", 0},
        {"short", 1},
        {"hello world again", 3},
        {"a\nb", 2},
        {"abcdefghijklmnopqrstuvwxy", 3},
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 1}};
    for (const Case& c : cases) {
        text.SetText(c.Content);
        EXPECT_FLOAT_EQ(text.PreferredHeight(), c.Lines * 24.0f) << c.Content;
    }
    text.SetText("ab\nabcd");
    // Four glyphs of 11 px in the longer line make 44.
    EXPECT_FLOAT_EQ(text.PreferredWidth(), 44.0f);
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u); // the missing font is reported once
}

} // namespace
