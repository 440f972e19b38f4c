#pragma once
// UTF-8 decoding, shared by the log's escaping of outside text and the fonts.

#include <cstddef>
#include <string>
#include <string_view>

struct Utf8Char {
    char32_t Code = 0;
    std::size_t Length = 0; // bytes; 0 when the sequence is malformed
};

/// The code point at the start of `s` (`n` bytes, n > 0). Malformed, cut short, overlong, surrogate and
/// beyond-U+10FFFF sequences have length 0.
[[nodiscard]] Utf8Char DecodeUtf8Char(const unsigned char* s, std::size_t n) noexcept;

/// UTF-8 to code points; a byte that starts no well-formed sequence becomes U+FFFD.
void DecodeUtf8(std::string_view text, std::u32string& out);
