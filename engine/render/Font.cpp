/*
 * Renders glyphs with FreeType into a shelf-packed atlas and turns text into quads that point into
 * it. Parse opens and checks the face, then builds the font around it. Layout decodes the text,
 * has breakLines split it and asks glyph for each character, which bakes it on first use through
 * place. The measuring methods share the decoding and line breaking but read only advances, so
 * they leave the atlas alone. They overwrite the same scratch buffers as Layout, const or not, so
 * calls on one font must not overlap.
 */
#include "engine/render/Font.h"

#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/internal/Loaders.h"
#include "engine/render/Texture2D.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cmath>
#include <cstring>

// FreeType, not a hand-rolled parser: fonts are data from outside, and FreeType is hardened against broken
// ones.
struct Font::Impl {
    std::vector<std::uint8_t> Bytes; // the face reads the font from here for as long as it lives
    FT_Library Library = nullptr;    // one per font: faces are not shared between threads or fonts
    FT_Face Face = nullptr;
    int Ascent = 0; // font units
    int Descent = 0;
    int LineGap = 0;
    int UnitsPerEm = 0;
    int SizeSet = 0; // the pixel size the face is set to, 0: none yet

    // The face goes first, because FT_Done_FreeType also frees faces still open in its library.
    // Bytes is destroyed after this body and so outlives the face. Either handle may be null when
    // Parse gives up early.
    ~Impl() {
        if (Face) FT_Done_Face(Face);
        if (Library) FT_Done_FreeType(Library);
    }
    [[nodiscard]] unsigned glyphIndex(char32_t codepoint) const { return FT_Get_Char_Index(Face, codepoint); }
    /// Unscaled advance width in font units; 0 when the glyph cannot be read.
    [[nodiscard]] int advance(unsigned index) const {
        FT_Fixed units = 0;
        return FT_Get_Advance(Face, index, FT_LOAD_NO_SCALE, &units) == 0 ? static_cast<int>(units) : 0;
    }
};

namespace {

/// The glyph map's key: (size << 32) | code point.
std::uint64_t glyphKey(char32_t codepoint, int pixelSize) {
    // 'A' (65) at size 14 gives 14 * 2^32 + 65, so the same letter at size 15 is a separate entry.
    return (static_cast<std::uint64_t>(pixelSize) << 32) | codepoint;
}

std::shared_ptr<Font> loadFont(const AssetBytes& bytes) {
    Font::Parsed parsed = Font::Parse(bytes.Data, bytes.Path);
    if (!parsed.Asset) {
        bytes.Fail(parsed.Reason);
        return nullptr;
    }
    return std::move(parsed.Asset);
}

constexpr int kFirstAtlasSize = 256;
constexpr int kPadding = 1; // keeps bilinear sampling from bleeding in a neighbour

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

} // namespace

Font::Parsed Font::Parse(std::vector<std::uint8_t> bytes, std::string name) {
    auto impl = std::make_unique<Impl>();
    impl->Bytes = std::move(bytes);
    const std::string size = " (" + std::to_string(impl->Bytes.size()) + " bytes)";
    if (FT_Init_FreeType(&impl->Library) != 0) return {nullptr, "the font library could not start"};
    // Bytes must already be in its final place, since FreeType reads the buffer without copying
    // it. A units_per_EM of zero would make scale divide by zero.
    if (impl->Bytes.empty() ||
        FT_New_Memory_Face(impl->Library, impl->Bytes.data(), static_cast<FT_Long>(impl->Bytes.size()), 0,
                           &impl->Face) != 0 ||
        !FT_IS_SCALABLE(impl->Face) || impl->Face->units_per_EM == 0)
        return {nullptr, "not a TrueType font" + size};
    const FT_Face face = impl->Face;
    impl->UnitsPerEm = face->units_per_EM;
    impl->Ascent = face->ascender;
    impl->Descent = face->descender;
    // The descender is negative below the baseline: ascent 1900, descent -500 and height 2500
    // leave a gap of 100, and LineHeight adds the three back up to 2500.
    impl->LineGap = face->height - (face->ascender - face->descender);
    if (impl->Ascent - impl->Descent <= 0)
        return {nullptr, "the font has no line height (ascent " + std::to_string(impl->Ascent) +
                             ", descent " + std::to_string(impl->Descent) + ")"};
    // Broken glyph data shows here rather than as missing text in the middle of a level.
    for (char32_t c = U'!'; c <= U'~'; ++c) {
        const unsigned index = impl->glyphIndex(c);
        // Index 0 means the font lacks the character, which is accepted; only a glyph that is
        // present but unreadable refuses the font.
        if (index != 0 && FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0)
            return {nullptr,
                    std::string("the glyph of '") + static_cast<char>(c) + "' cannot be read" + size};
    }
    return {std::shared_ptr<Font>(new Font(std::move(impl), std::move(name))), {}};
}

Font::Font(std::unique_ptr<Impl> impl, std::string name) : mImpl(std::move(impl)), mName(std::move(name)) {
    mAtlas = std::make_shared<Texture2D>(kFirstAtlasSize, kFirstAtlasSize);
    mAtlas->Name = mName + " glyphs";
    // A white atlas with coverage in alpha tints to the text's colour in the UI shaders.
    auto pixels = mAtlas->MutablePixels();
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
    mAtlas->Apply();
}

Font::~Font() = default;

float Font::scale(int pixelSize) const {
    // With 2048 units per em, size 16 gives 1/128 pixel per unit, so an advance of 1024 units is 8
    // pixels.
    return static_cast<float>(std::max(pixelSize, 1)) / static_cast<float>(mImpl->UnitsPerEm);
}

float Font::LineHeight(int pixelSize) const {
    return static_cast<float>(mImpl->Ascent - mImpl->Descent + mImpl->LineGap) * scale(pixelSize);
}

float Font::Ascent(int pixelSize) const {
    return static_cast<float>(mImpl->Ascent) * scale(pixelSize);
}

// The cached and the computed value come from the same formula, so a text measures the same before
// and after its glyphs are baked.
float Font::Advance(char32_t codepoint, int pixelSize) const {
    const std::uint64_t key = glyphKey(codepoint, pixelSize);
    if (auto it = mGlyphs.find(key); it != mGlyphs.end()) return it->second.Advance;
    return static_cast<float>(mImpl->advance(mImpl->glyphIndex(codepoint))) * scale(pixelSize);
}

// Fills shelves from left to right, each as high as its tallest glyph, and opens the next one
// above. At x 250 in a 256 atlas, a glyph 10 wide needs 261 and moves to a new shelf. If that does
// not fit either, the atlas doubles and the loop tries again, up to kMaxAtlasSize.
bool Font::place(int width, int height, int& x, int& y) {
    for (;;) {
        const int size = mAtlas->Width();
        if (mShelfX + width + kPadding > size) { // next shelf
            mShelfY += mShelfHeight + kPadding;
            mShelfX = kPadding;
            mShelfHeight = 0;
        }
        // The width is tested too, because even a fresh shelf cannot hold a glyph wider than the
        // atlas.
        if (mShelfY + height + kPadding <= size && width + 2 * kPadding <= size) {
            x = mShelfX;
            y = mShelfY;
            mShelfX += width + kPadding;
            mShelfHeight = std::max(mShelfHeight, height);
            return true;
        }
        if (size * 2 > kMaxAtlasSize) return false;
        // Double the atlas; glyphs keep their pixel places, so rects already handed out stay right.
        auto bigger = std::make_shared<Texture2D>(size * 2, size * 2);
        bigger->Name = mAtlas->Name;
        auto to = bigger->MutablePixels();
        for (std::size_t i = 0; i < to.size(); i += 4)
            to[i] = to[i + 1] = to[i + 2] = 255;
        const auto from = mAtlas->Pixels();
        const std::size_t row = static_cast<std::size_t>(size) * 4;
        for (int r = 0; r < size; ++r)
            std::memcpy(&to[static_cast<std::size_t>(r) * row * 2], &from[static_cast<std::size_t>(r) * row],
                        row);
        // This is a new texture object, so a pointer taken from Atlas() earlier still shows the
        // old one. Normalised coordinates must use the new size: pixel 64 is 0.25 of 256 but 0.125
        // of 512.
        mAtlas = std::move(bigger);
        mAtlas->Apply();
    }
}

const Font::Glyph& Font::glyph(char32_t codepoint, int pixelSize) {
    const std::uint64_t key = glyphKey(codepoint, pixelSize);
    Glyph& g = mGlyphs[key];
    if (g.Baked) return g;
    // Set before the steps that can fail, so a glyph that cannot be rendered or placed stays a
    // blank with its advance and is not tried again on every layout.
    g.Baked = true;
    const float s = scale(pixelSize);
    const unsigned index = mImpl->glyphIndex(codepoint);
    g.Advance = static_cast<float>(mImpl->advance(index)) * s;
    // Unhinted, so the ink matches the unscaled advances the layout uses.
    const int pixels = std::clamp(pixelSize, 1, kMaxAtlasSize);
    if (mImpl->SizeSet != pixels) {
        if (FT_Set_Pixel_Sizes(mImpl->Face, 0, static_cast<FT_UInt>(pixels)) != 0) return g;
        mImpl->SizeSet = pixels;
    }
    if (FT_Load_Glyph(mImpl->Face, index, FT_LOAD_NO_HINTING | FT_LOAD_RENDER) != 0) return g;
    // The slot belongs to the face and the next load overwrites it, so the bitmap is copied out
    // before this method returns.
    const FT_GlyphSlot slot = mImpl->Face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // The copy below needs one coverage byte per pixel and rows stored from the top; the pitch
    // test also turns away negative pitches, which mean the opposite row order.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.pitch < static_cast<int>(bitmap.width)) return g;
    const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
    if (w <= 0 || h <= 0) return g;
    int ax = 0, ay = 0;
    if (!place(w, h, ax, ay)) {
        if (!mFullReported)
            Log::Error("font " + mName + ": the glyph atlas is full at " + std::to_string(kMaxAtlasSize) +
                       "x" + std::to_string(kMaxAtlasSize) + " pixels; glyphs of other sizes draw as blanks");
        mFullReported = true;
        return g;
    }
    // Fetched only after place, which may have replaced the atlas and its pixels.
    auto pixelsOut = mAtlas->MutablePixels();
    const int stride = mAtlas->Width();
    for (int r = 0; r < h; ++r) { // bitmap rows run downwards, ours upwards
        // For a glyph 10 high placed at y 20, bitmap row 0 lands in atlas row 29 and row 9 in row
        // 20.
        const int atlasRow = ay + h - 1 - r;
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(r) * bitmap.pitch;
        for (int c = 0; c < w; ++c)
            pixelsOut[(static_cast<std::size_t>(atlasRow) * stride + ax + c) * 4 + 3] = row[c];
    }
    mAtlas->Apply();
    g.Atlas = {static_cast<float>(ax), static_cast<float>(ay), static_cast<float>(w), static_cast<float>(h)};
    // bitmap_top measures from the baseline up to the top row, so a glyph 10 high with top 7
    // starts at -3, below the baseline.
    g.Offset = Vec2(static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top - h));
    return g;
}

// Breaks greedily, at the latest run of spaces if there is one. With characters 10 wide and a
// width of 50, "ab cdef" overflows at 'e': "ab" is stored with width 20, "cd" moves down and the
// second line ends 40 wide. A last line is stored even when empty, so "a\n" gives two lines.
void Font::breakLines(const std::u32string& text, const TextSettings& settings, float width,
                      std::vector<Line>& lines) const {
    constexpr std::size_t kNone = std::u32string::npos;
    lines.clear();
    const bool wrap = settings.Wrap && width > 0;
    const int size = settings.PixelSize;
    Line line;
    float pen = 0;               // width of the line so far, spaces included
    std::size_t breakAt = kNone; // the first space of the latest run of spaces on this line
    float widthAtBreak = 0;
    // Trailing spaces take no room when aligning.
    const auto finish = [&](std::size_t end, float w) {
        while (end > line.Begin && isSpace(text[end - 1]))
            w -= Advance(text[--end], size);
        lines.push_back({line.Begin, end, w});
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'\n') {
            finish(i, pen);
            line = {i + 1, i + 1, 0};
            pen = 0;
            breakAt = kNone;
            continue;
        }
        if (isSpace(c)) {
            // Only the first space of a run is noted, so widthAtBreak leaves the whole run out.
            // Spaces themselves never trigger a wrap.
            if (i == line.Begin || !isSpace(text[i - 1])) {
                breakAt = i;
                widthAtBreak = pen;
            }
            pen += Advance(c, size);
            continue;
        }
        const float advance = Advance(c, size);
        if (wrap && pen + advance > width && breakAt != kNone && breakAt > line.Begin) {
            // At the latest space, which the break swallows.
            lines.push_back({line.Begin, breakAt, widthAtBreak});
            std::size_t next = breakAt;
            // Needs no bounds check: text[i] lies beyond this run and is not a space.
            while (isSpace(text[next]))
                ++next;
            line = {next, next, 0};
            pen = 0;
            for (std::size_t k = next; k < i; ++k)
                pen += Advance(text[k], size);
            breakAt = kNone;
        }
        // Tested anew after a word break, as the moved part may still be too wide. Requiring i >
        // line.Begin puts at least one character on each line, however narrow the rectangle.
        if (wrap && pen + advance > width && i > line.Begin) { // a word wider than the line breaks anywhere
            lines.push_back({line.Begin, i, pen});
            line = {i, i, 0};
            pen = 0;
            breakAt = kNone;
        }
        pen += advance;
    }
    finish(text.size(), pen);
}

int Font::LineCount(std::string_view text, const TextSettings& settings, float width) const {
    // breakLines would count one line for an empty text.
    if (text.empty()) return 0;
    DecodeUtf8(text, mCodepoints);
    breakLines(mCodepoints, settings, width, mLines);
    return static_cast<int>(mLines.size());
}

float Font::PreferredHeight(std::string_view text, const TextSettings& settings, float width) const {
    return static_cast<float>(LineCount(text, settings, width)) * LineHeight(settings.PixelSize) *
           settings.LineSpacing;
}

float Font::PreferredWidth(std::string_view text, const TextSettings& settings) const {
    if (text.empty()) return 0;
    TextSettings unwrapped = settings;
    unwrapped.Wrap = false;
    DecodeUtf8(text, mCodepoints);
    breakLines(mCodepoints, unwrapped, 0, mLines);
    // Newlines still split the text here, and trailing spaces do not count: "Hi  " is as wide as
    // "Hi".
    float widest = 0;
    for (const Line& line : mLines)
        widest = std::max(widest, line.Width);
    return widest;
}

void Font::RequestCharacters(std::string_view text, int pixelSize) {
    DecodeUtf8(text, mCodepoints);
    for (const char32_t c : mCodepoints)
        if (c != U'\n') glyph(c, pixelSize);
}

bool Font::HasGlyph(char32_t codepoint, int pixelSize) const {
    const auto it = mGlyphs.find(glyphKey(codepoint, pixelSize));
    return it != mGlyphs.end() && it->second.Baked;
}

void Font::Layout(std::string_view text, const TextSettings& settings, const Rect& rect,
                  std::vector<GlyphQuad>& out) {
    if (text.empty()) return;
    DecodeUtf8(text, mCodepoints);
    breakLines(mCodepoints, settings, rect.width, mLines);
    const int size = settings.PixelSize;
    const float step = LineHeight(size) * settings.LineSpacing;
    const float block = step * static_cast<float>(mLines.size());
    // With y 0, height 100 and a block of 40, alignment 1 puts the top at 100, 0.5 at 70 and 0 at
    // 40, where the block rests on the bottom edge.
    const float top = rect.y + block + (rect.height - block) * settings.Alignment.y;
    float baseline = std::round(top - Ascent(size));
    for (const Line& line : mLines) {
        float pen = rect.x + (rect.width - line.Width) * settings.Alignment.x;
        for (std::size_t i = line.Begin; i < line.End; ++i) {
            const Glyph& g = glyph(mCodepoints[i], size);
            // Whole pixels keep glyphs sharp: each texel lands on one screen pixel.
            if (g.Atlas.width > 0)
                out.push_back(
                    {{std::round(pen) + g.Offset.x, baseline + g.Offset.y, g.Atlas.width, g.Atlas.height},
                     g.Atlas});
            // The pen keeps its fraction and only the drawn position is rounded, so errors do not
            // add up: advances of 7.4 draw at 0, 7, 15 and 22.
            pen += g.Advance;
        }
        baseline -= std::round(step);
    }
}

void RegisterFontLoader(std::string_view registrant) {
    ResourceStore::RegisterLoader<Font>(registrant, {".ttf"}, &loadFont);
}
