#pragma once
// A TrueType font: glyphs baked on demand into one atlas texture shared by every size, and text laid out in
// screen pixels (y up), wrapped at word boundaries and aligned inside a rectangle. The resource store loads
// "Fonts/DejaVuSans-Bold" from Fonts/DejaVuSans-Bold.ttf through Parse.

#include "engine/core/Math.h"
#include "engine/core/UINode.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class Texture2D;

struct TextSettings {
    int PixelSize = 14;       ///< pixels per em
    float LineSpacing = 1.0f; ///< times the font's line height
    Vec2 Alignment{0, 1}; ///< where the block sits in the rectangle: x 0 left .. 1 right, y 0 bottom .. 1 top
    bool Wrap = true;     ///< break lines at the rectangle's width
};

/// One glyph to draw: where on the screen and where in the atlas, both in pixels.
struct GlyphQuad {
    Rect Screen;
    Rect Atlas;
};

class Font {
public:
    struct Parsed {
        std::shared_ptr<Font> Asset; ///< empty on failure
        std::string Reason;
    };
    /// `name` is used in messages and as the font's name.
    [[nodiscard]] static Parsed Parse(std::vector<std::uint8_t> bytes, std::string name);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    [[nodiscard]] const std::string& Name() const noexcept { return mName; }
    /// The size a request without one bakes at: a new text's size.
    static constexpr int kDefaultPixelSize = 14;

    // Metrics in pixels at a size in pixels per em
    /// Baseline to baseline.
    [[nodiscard]] float LineHeight(int pixelSize) const;
    /// Baseline to the top of the tallest glyphs.
    [[nodiscard]] float Ascent(int pixelSize) const;
    [[nodiscard]] float Advance(char32_t codepoint, int pixelSize) const;

    // Layout
    /// Appends one quad per visible glyph of `text` laid out in `rect`; bakes missing glyphs into the atlas.
    void Layout(std::string_view text, const TextSettings& settings, const Rect& rect,
                std::vector<GlyphQuad>& out);
    /// Height of the lines of `text` wrapped at `width` (unwrapped when `width` <= 0 or Wrap is off).
    [[nodiscard]] float PreferredHeight(std::string_view text, const TextSettings& settings,
                                        float width) const;
    /// Width of the longest line of `text`, unwrapped.
    [[nodiscard]] float PreferredWidth(std::string_view text, const TextSettings& settings) const;
    /// Bakes the glyphs of `text` at `pixelSize` into the atlas now, so that a later layout bakes nothing.
    void RequestCharacters(std::string_view text, int pixelSize = kDefaultPixelSize);
    /// Whether the glyph of `codepoint` at `pixelSize` is in the atlas (blanks count once measured).
    [[nodiscard]] bool HasGlyph(char32_t codepoint, int pixelSize) const;
    /// The lines `text` breaks into at `width`.
    [[nodiscard]] int LineCount(std::string_view text, const TextSettings& settings, float width) const;

    // Atlas
    /// White glyphs, coverage in alpha. Baking can replace it by a larger one; atlas rects stay valid.
    [[nodiscard]] const std::shared_ptr<Texture2D>& Atlas() const noexcept { return mAtlas; }
    static constexpr int kMaxAtlasSize = 2048;

private:
    struct Glyph {
        Rect Atlas;  // pixels; empty for blanks
        Vec2 Offset; // of the bitmap's lower-left corner from the pen on the baseline
        float Advance = 0;
        bool Baked = false;
    };
    struct Line {
        std::size_t Begin = 0; // code point range
        std::size_t End = 0;
        float Width = 0;
    };
    struct Impl;

    Font(std::unique_ptr<Impl> impl, std::string name);
    float scale(int pixelSize) const;
    const Glyph& glyph(char32_t codepoint, int pixelSize);
    bool place(int width, int height, int& x, int& y);
    void breakLines(const std::u32string& text, const TextSettings& settings, float width,
                    std::vector<Line>& lines) const;

    std::unique_ptr<Impl> mImpl;
    std::string mName;
    std::shared_ptr<Texture2D> mAtlas;
    std::unordered_map<std::uint64_t, Glyph> mGlyphs; // (size << 32) | code point
    int mShelfX = 1, mShelfY = 1, mShelfHeight = 0;   // the row being filled, from the bottom up
    bool mFullReported = false;
    // Scratch kept between calls so steady frames allocate nothing.
    mutable std::u32string mCodepoints;
    mutable std::vector<Line> mLines;
};

/// UTF-8 to code points; a malformed byte becomes U+FFFD.
void DecodeUtf8(std::string_view text, std::u32string& out);
