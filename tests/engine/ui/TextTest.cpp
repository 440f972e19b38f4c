/*
 * Checks the height and width a Text asks for, first with a loaded font and then with estimated
 * glyph sizes when none can be loaded. Both tests fix the box's width, set one string after
 * another and compare the height with an expected number of wrapped lines. The width asked for is
 * that of the widest line.
 */
#include "engine/ui/Text.h"

#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/ui/CanvasRenderer.h"
#include "tests/common/SceneRunner.h"
#include "tests/common/UIFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

using namespace ui_fixtures;

TEST(Text, PreferredSizeIsMeasuredWithTheFontItIsDrawnIn) {
    SceneRunner run;
    SceneObject& o = RectAt(run.scene(), "T", CanvasRoot(run.scene()).GetNode(), 0, 0, 10, 10);
    Text& text = o.AddComponent<Text>();
    text.FontSize = 20;
    text.LineSpacing = 1.5f;
    const std::shared_ptr<Font> font = run.scene().Service<CanvasRenderer>().FindFont(text.Font);
    // The font is dereferenced below, so a null one must end the test here.
    ASSERT_NE(font, nullptr);
    TextSettings s;
    s.PixelSize = 20;
    // One pixel of slack keeps rounding from wrapping "hello world" itself; one more word goes to
    // a second line.
    o.GetUINode()->SizeDelta.x = font->PreferredWidth("hello world", s) + 1;
    const float line = font->LineHeight(20) * 1.5f;
    struct Case {
        const char* Content;
        int Lines;
    };
    const Case cases[] = {{"", 0},
                          {"short", 1},
                          {"hello world", 1},
                          {"hello world again", 2},
                          {"a\nb", 2},
                          {"hello world hello world", 2}};
    for (const Case& c : cases) {
        text.SetText(c.Content);
        EXPECT_FLOAT_EQ(text.PreferredHeight(), static_cast<float>(c.Lines) * line) << c.Content;
    }
    text.SetText("ab\nabcd");
    EXPECT_FLOAT_EQ(text.PreferredWidth(), font->PreferredWidth("abcd", s));
}

TEST(Text, PreferredSizeIsEstimatedWhenNoFontCanBeLoaded) {
    SceneRunner run;
    run.scene().Service<ResourceStore>().SetRoot(std::filesystem::path(testing::TempDir()) /
                                                 "no-assets-here");
    SceneObject& o = RectAt(run.scene(), "T", CanvasRoot(run.scene()).GetNode(), 0, 0, 110, 10);
    Text& text = o.AddComponent<Text>();
    text.FontSize = 20; // glyphs 11 px, so 10 a line; lines 24 px
    // Capturing starts before the first measurement, so the error logged for the missing font is
    // counted.
    LogCapture log;
    struct Case {
        const char* Content;
        int Lines;
    };
    // Wrapping goes by words: "hello world" is 11 glyphs, one too many, so each of the three words
    // gets its own line. A single word of 25 letters is broken into 10, 10 and 5. The last string
    // is ten two-byte characters, which fit one line only if characters are counted, not bytes.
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
    // Four glyphs of 11 in the longer line.
    EXPECT_FLOAT_EQ(text.PreferredWidth(), 44.0f);
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u); // the missing font is reported once
}

} // namespace
