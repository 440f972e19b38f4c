/*
 * Reads the sequence length from the lead byte, gathers the continuation bytes' bits, then rejects
 * values that are not allowed; DecodeUtf8 repeats this along the text.
 */
#include "engine/core/Utf8.h"

Utf8Char DecodeUtf8Char(const unsigned char* s, std::size_t n) noexcept {
    const unsigned char c = s[0];
    if (c < 0x80) return {c, 1};
    std::size_t extra = 0;
    char32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return {};
    }
    if (extra >= n) return {};
    // Each byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    for (std::size_t k = 1; k <= extra; ++k) {
        if ((s[k] & 0xC0) != 0x80) return {};
        cp = (cp << 6) | (s[k] & 0x3F);
    }
    // Indexed by the continuation count; C0 80 decodes to 0, below 0x80, and is refused as
    // overlong.
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
    return {cp, extra + 1};
}

void DecodeUtf8(std::string_view text, std::u32string& out) {
    out.clear();
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const Utf8Char c = DecodeUtf8Char(s + i, n - i);
        if (c.Length == 0) {
            out.push_back(U'\uFFFD');
            // Skipping one byte keeps what follows: E2 28 gives U+FFFD, then the parenthesis.
            ++i;
            continue;
        }
        out.push_back(c.Code);
        i += c.Length;
    }
}
