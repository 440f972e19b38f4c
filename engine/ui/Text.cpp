#include "engine/ui/Text.h"

#include "engine/render/Font.h"
#include "engine/ui/CanvasRenderer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {
constexpr float kGlyphWidth = 0.55f; // em
constexpr float kLineHeight = 1.2f;  // em

/// Code points, not bytes: continuation bytes of UTF-8 do not count.
size_t glyphCount(std::string_view s) {
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

/// Lines of one paragraph wrapped greedily at word boundaries; a word longer than a line breaks anywhere.
int wrappedLines(std::string_view paragraph, size_t perLine) {
    if (perLine == 0) return static_cast<int>(std::max<size_t>(1, glyphCount(paragraph)));
    int lines = 1;
    size_t used = 0;
    size_t start = 0;
    while (start <= paragraph.size()) {
        const size_t end = std::min(paragraph.find(' ', start), paragraph.size());
        size_t word = glyphCount(paragraph.substr(start, end - start));
        const size_t needed = used == 0 ? word : used + 1 + word;
        if (needed <= perLine) {
            used = needed;
        } else {
            if (used > 0) ++lines;
            while (word > perLine) {
                word -= perLine;
                ++lines;
            }
            used = word;
        }
        start = end + 1;
    }
    return lines;
}

/// The font the canvas draws `text` in (its own, else the default); null when neither can be loaded.
std::shared_ptr<Font> fontOf(const Text& text) {
    return text.GetScene().Service<CanvasRenderer>().FindFont(text.Font);
}

/// Pixels per UI unit where the text is: glyphs are baked at the size they show, never stretched.
float unitPixels(const Text& text) {
    const UINode* node = text.GetUINode();
    return node ? node->UnitPixels() : 1.0f;
}

TextSettings settingsOf(const Text& text) {
    TextSettings s;
    s.PixelSize = text.PixelSize();
    s.LineSpacing = text.LineSpacing;
    return s;
}

template <class F> void forEachLine(std::string_view text, F&& f) {
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        f(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return;
        start = end + 1;
    }
}
} // namespace

void Text::Reflect(Fields& f) {
    Graphic::Reflect(f);
    f.Add("Font", &Text::Font).NamesAsset(typeid(::Font), "Fonts/");
    f.Add("FontSize", &Text::FontSize);
    f.Add("LineSpacing", &Text::LineSpacing);
    f.Add("Alignment", &Text::Alignment);
    f.Add("Text", &Text::mText);
}

int Text::PixelSize() const {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(FontSize) * unitPixels(*this))));
}

float Text::PreferredHeight() const {
    if (mText.empty()) return 0.0f;
    const UINode* node = GetUINode();
    const float width = node ? node->ScreenRect().width : 0.0f;
    if (const auto font = fontOf(*this))
        return font->PreferredHeight(mText, settingsOf(*this), width) / unitPixels(*this);
    const float glyph =
        kGlyphWidth * static_cast<float>(FontSize) * unitPixels(*this); // pixels, as the width
    const size_t perLine = glyph > 0 && width > 0 ? static_cast<size_t>(std::floor(width / glyph)) : SIZE_MAX;
    int lines = 0;
    forEachLine(mText, [&](std::string_view line) { lines += wrappedLines(line, perLine); });
    return static_cast<float>(lines) * kLineHeight * static_cast<float>(FontSize) * LineSpacing;
}

float Text::PreferredWidth() const {
    if (const auto font = fontOf(*this))
        return font->PreferredWidth(mText, settingsOf(*this)) / unitPixels(*this);
    size_t longest = 0;
    forEachLine(mText, [&](std::string_view line) { longest = std::max(longest, glyphCount(line)); });
    return static_cast<float>(longest) * kGlyphWidth * static_cast<float>(FontSize);
}
