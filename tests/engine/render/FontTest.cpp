/*
 * Tests fonts from raw bytes to placed glyphs: parsing, metrics, wrapping, alignment and the atlas
 * that glyphs are baked into. Most tests use the shipped font, loaded through the resource store,
 * and take their expected widths from the font itself, so that they check rules and not figures.
 * One test pins measured figures instead, and two feed Parse with bytes that are damaged or no
 * font at all. Layout returns quads with a rectangle on the screen, y going up, and one in the
 * atlas.
 */
#include "engine/render/Font.h"

#include "engine/assets/ResourceStore.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace {

class FontFixture : public ::testing::Test {
protected:
    Scene mScene;
    // Has to follow mScene, whose resource store its initialiser uses.
    std::shared_ptr<Font> mFont = mScene.Service<ResourceStore>().Load<Font>("Fonts/DejaVuSans-Bold");

    TextSettings Sized(int pixels) const {
        TextSettings s;
        s.PixelSize = pixels;
        return s;
    }
    /// Alpha of the atlas under a quad's centre.
    float CoverageAt(const GlyphQuad& q) const {
        const auto& atlas = *mFont->Atlas();
        return atlas
            .GetPixel(static_cast<int>(q.Atlas.x + q.Atlas.width / 2),
                      static_cast<int>(q.Atlas.y + q.Atlas.height / 2))
            .a;
    }
};

TEST(Font, ParseRefusesBytesThatAreNoFont) {
    // No bytes at all, and 64 bytes of the value 7: both must give a reason and no asset.
    for (const std::vector<std::uint8_t>& bytes :
         {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>(64, 7)}) {
        const Font::Parsed parsed = Font::Parse(bytes, "Fonts/Broken");
        EXPECT_EQ(parsed.Asset, nullptr);
        EXPECT_NE(parsed.Reason.find("not a TrueType font"), std::string::npos) << parsed.Reason;
    }
}

TEST_F(FontFixture, TheShippedFontLoadsThroughTheStore) {
    ASSERT_NE(mFont, nullptr);
    EXPECT_EQ(mFont->Name(), "Fonts/DejaVuSans-Bold");
    // Sizes are pixels per em: metrics scale with them.
    EXPECT_NEAR(mFont->LineHeight(40), 2 * mFont->LineHeight(20), 0.01f);
    EXPECT_GT(mFont->LineHeight(20), 20.0f);
    EXPECT_LT(mFont->LineHeight(20), 30.0f);
    EXPECT_GT(mFont->Advance(U'W', 20), mFont->Advance(U'i', 20));
}

TEST_F(FontFixture, LinesWrapAtWordsAndBreakWordsWiderThanTheLine) {
    const TextSettings s = Sized(20);
    // Wrap widths are built from these measurements plus one pixel, so a piece just fits and
    // rounding cannot push its last word or letter out.
    const float oneTwo = mFont->PreferredWidth("one two", s);
    const float three = mFont->PreferredWidth("three", s);
    const float thr = mFont->PreferredWidth("thr", s);
    struct Case {
        const char* Text;
        float Width;
        int Lines;
    } cases[] = {
        {"one two three", 1000, 1},
        {"one two three", oneTwo + 1, 2},    // "one two" / "three"
        {"one two three", three + 1, 3},     // a word a line
        {"one two   three", oneTwo + 1, 2},  // a run of spaces is one break
        {"one two three   ", oneTwo + 1, 2}, // trailing spaces add no line
        {"three", thr + 1, 2},               // a long word breaks inside: "thr" / "ee"
        {"one\ntwo", 1000, 2},               // explicit breaks
        {"one\n\ntwo", 1000, 3},
        {"one two three", 0, 1}, // no width: no wrapping
        {"", 100, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mFont->LineCount(c.Text, s, c.Width), c.Lines) << '"' << c.Text << "\" at " << c.Width;

    TextSettings unwrapped = s;
    unwrapped.Wrap = false;
    // The same width gives three lines with wrapping on.
    EXPECT_EQ(mFont->LineCount("one two three", unwrapped, three + 1), 1);
}

TEST_F(FontFixture, PreferredHeightCountsWrappedLinesAtTheLineSpacing) {
    TextSettings s = Sized(20);
    const float width = mFont->PreferredWidth("one two", s) + 1;
    EXPECT_FLOAT_EQ(mFont->PreferredHeight("one two three", s, width), 2 * mFont->LineHeight(20));
    s.LineSpacing = 1.5f;
    // The spacing multiplies every line, the last included: 2 lines * 1.5 make 3 line heights, not
    // 2.5.
    EXPECT_FLOAT_EQ(mFont->PreferredHeight("one two three", s, width), 3 * mFont->LineHeight(20));
    EXPECT_FLOAT_EQ(mFont->PreferredHeight("", s, width), 0.0f);
}

TEST_F(FontFixture, LayoutPlacesTheBlockByItsAlignment) {
    const Rect rect{100, 200, 300, 150};
    struct Case {
        // A fraction per axis: x from 0 at the left to 1 at the right, y from 0 at the bottom to 1
        // at the top.
        Vec2 Alignment;
        const char* Name;
    } cases[] = {{{0, 1}, "upper left"}, {{0.5f, 0.5f}, "middle centre"}, {{1, 0}, "lower right"}};
    for (const Case& c : cases) {
        TextSettings s = Sized(24);
        s.Alignment = c.Alignment;
        std::vector<GlyphQuad> quads;
        mFont->Layout("Hello", s, rect, quads);
        ASSERT_EQ(quads.size(), 5u) << c.Name;
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        for (const GlyphQuad& q : quads) {
            left = std::min(left, q.Screen.x);
            right = std::max(right, q.Screen.x + q.Screen.width);
            bottom = std::min(bottom, q.Screen.y);
            top = std::max(top, q.Screen.y + q.Screen.height);
        }
        // Ink sits inside the line's box, a few pixels in from its edges.
        const float width = mFont->PreferredWidth("Hello", s);
        // The line slides within the height it leaves free. With y = 1 its top is at 200 + 150 =
        // 350, the rectangle's own top; with y = 0 it is one line height above 200.
        const float lineTop =
            rect.y + mFont->LineHeight(24) + (rect.height - mFont->LineHeight(24)) * c.Alignment.y;
        const float lineLeft = rect.x + (rect.width - width) * c.Alignment.x;
        EXPECT_NEAR(left, lineLeft, 4.0f) << c.Name;
        EXPECT_NEAR(right, lineLeft + width, 4.0f) << c.Name;
        EXPECT_LE(top, lineTop + 1) << c.Name;
        EXPECT_GT(top, lineTop - 10) << c.Name;
        EXPECT_GE(bottom, lineTop - mFont->LineHeight(24) - 1) << c.Name;
    }
}

TEST_F(FontFixture, LayoutStacksWrappedLinesDownwards) {
    const TextSettings s = Sized(20);
    // Just wide enough for "ab", so the second word has to wrap. Quads 0 and 1 are then the first
    // line, 2 and 3 the second.
    const Rect rect{0, 0, mFont->PreferredWidth("ab", s) + 1, 200};
    std::vector<GlyphQuad> quads;
    mFont->Layout("ab ab", s, rect, quads);
    ASSERT_EQ(quads.size(), 4u); // the space that breaks draws nothing
    EXPECT_FLOAT_EQ(quads[2].Screen.x, quads[0].Screen.x);
    // The first line minus the second, because y goes up and later lines lie lower.
    EXPECT_NEAR(quads[0].Screen.y - quads[2].Screen.y, mFont->LineHeight(20), 1.0f);
}

TEST_F(FontFixture, BakedGlyphsHaveCoverageAndSurviveTheAtlasGrowing) {
    std::vector<GlyphQuad> first;
    mFont->Layout("O", Sized(30), {0, 0, 100, 100}, first);
    ASSERT_EQ(first.size(), 1u);
    // The middle of an O is empty; its ring is not.
    const auto& atlas = *mFont->Atlas();
    const GlyphQuad& o = first[0];
    EXPECT_EQ(CoverageAt(o), 0.0f);
    EXPECT_GT(
        atlas.GetPixel(static_cast<int>(o.Atlas.x + o.Atlas.width / 2), static_cast<int>(o.Atlas.y + 1)).a,
        0.5f);
    // The corner of the quad's area still has full red: the glyph's shape is held in alpha, not in
    // the colour channels.
    EXPECT_EQ(atlas.GetPixel(static_cast<int>(o.Atlas.x), static_cast<int>(o.Atlas.y)).r, 1.0f);

    const int sizeBefore = mFont->Atlas()->Width();
    std::vector<GlyphQuad> many;
    // Six sizes of 26 letters are 156 glyphs to bake, enough to outgrow the atlas. The empty
    // rectangle turns wrapping off, and only the atlas positions matter here.
    for (int size = 40; size <= 90; size += 10)
        mFont->Layout("ABCDEFGHIJKLMNOPQRSTUVWXYZ", Sized(size), {0, 0, 0, 0}, many);
    ASSERT_GT(mFont->Atlas()->Width(), sizeBefore);
    const auto& grown = *mFont->Atlas();
    // Uses the quad laid out before the growth: glyphs already baked must stay at the same atlas
    // pixels, or quads made earlier would show something else.
    EXPECT_EQ(CoverageAt(o), 0.0f);
    EXPECT_GT(
        grown.GetPixel(static_cast<int>(o.Atlas.x + o.Atlas.width / 2), static_cast<int>(o.Atlas.y + 1)).a,
        0.5f);
    // No two glyphs share atlas pixels.
    for (std::size_t i = 0; i < many.size(); ++i)
        for (std::size_t j = i + 1; j < many.size(); ++j) {
            const Rect& a = many[i].Atlas;
            const Rect& b = many[j].Atlas;
            // Rectangles that merely touch count as apart: one ending at 20 and one starting at 20
            // share no pixel.
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                               b.y + b.height <= a.y;
            ASSERT_TRUE(apart) << i << " and " << j;
        }
}

} // namespace

TEST_F(FontFixture, MetricsMatchTheFiguresTheGameWasLaidOutWith) {
    // Line heights and advances measured from the shipped font before fonts went through FreeType.
    struct Case {
        int Pixels;
        float LineHeight;
        float A, W, I, Space;
    } cases[] = {{14, 16.2969f, 10.835f, 15.442f, 4.799f, 4.874f},
                 {20, 23.2812f, 15.479f, 22.061f, 6.855f, 6.963f},
                 {32, 37.25f, 24.766f, 35.297f, 10.969f, 11.141f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(mFont->LineHeight(c.Pixels), c.LineHeight, 0.01f) << c.Pixels;
        // Advances may be off by up to a pixel, which leaves room for rounding to whole pixels:
        // 15.479 passes as 15 or as 16. Line heights have to match closely.
        EXPECT_NEAR(mFont->Advance(U'A', c.Pixels), c.A, 1.0f) << c.Pixels;
        EXPECT_NEAR(mFont->Advance(U'W', c.Pixels), c.W, 1.0f) << c.Pixels;
        EXPECT_NEAR(mFont->Advance(U'i', c.Pixels), c.I, 1.0f) << c.Pixels;
        EXPECT_NEAR(mFont->Advance(U' ', c.Pixels), c.Space, 1.0f) << c.Pixels;
    }
    // The ink of a descender: 20x25 pixels from 1 right of the pen and 7 below the baseline at 32.
    std::vector<GlyphQuad> quads;
    mFont->Layout("g", Sized(32), {0, 0, 200, 100}, quads);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].Screen.width, 20, 1);
    EXPECT_NEAR(quads[0].Screen.height, 25, 1);
}

TEST(Font, BrokenFontFilesAreRefusedOrDrawWithoutCrashing) {
    std::ifstream in(ResourceStore::DefaultRoot() / "Fonts" / "DejaVuSans-Bold.ttf", std::ios::binary);
    const std::vector<std::uint8_t> good((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(good.size(), 1000u);
    std::vector<std::vector<std::uint8_t>> broken;
    // The shortest cut keeps the 12-byte header alone, without a single entry of the table
    // directory.
    for (const std::size_t cut : {std::size_t{12}, std::size_t{300}, std::size_t{5000}, good.size() / 2})
        broken.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    // Every table's offset, then every table's length, pointing far outside the file.
    const std::size_t tables = static_cast<std::size_t>(good[4] << 8 | good[5]);
    for (const std::size_t field : {std::size_t{8}, std::size_t{12}}) {
        std::vector<std::uint8_t> bad = good;
        // Directory entries are 16 bytes each and start at byte 12, with the offset at 8 and the
        // length at 12 within an entry. The bytes written make 0x7FF0F0F0, about 2.1 billion,
        // which is still positive as a signed 32-bit number.
        for (std::size_t t = 0; t < tables; ++t)
            for (std::size_t b = 0; b < 4; ++b)
                bad[12 + 16 * t + field + b] = b == 0 ? 0x7F : 0xF0;
        broken.push_back(std::move(bad));
    }
    for (std::size_t i = 0; i < broken.size(); ++i) {
        Font::Parsed parsed = Font::Parse(broken[i], "Fonts/Broken");
        // Damage may be noticed while parsing or not, and both are accepted: a refusal needs a
        // reason, and a font that loads has to get through Layout.
        if (!parsed.Asset) {
            EXPECT_FALSE(parsed.Reason.empty()) << i;
            continue;
        }
        std::vector<GlyphQuad> quads;
        parsed.Asset->Layout("Hello, world", TextSettings{}, {0, 0, 300, 50}, quads);
        // "Hello, world" has 12 characters, and the space draws nothing, so 11 quads are the most
        // it can give.
        EXPECT_LE(quads.size(), 11u) << i;
    }
}
