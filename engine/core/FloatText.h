#pragma once
// Floats to and from text, independent of the locale. Standard libraries without floating-point <charconv>
// (the web's) get an equivalent from the C library; where <charconv> has them, they are used as they are.

#include <string>
#include <string_view>

namespace floattext {

/// The shortest text that reads back as the same float ("0.1" for 0.1f).
[[nodiscard]] std::string Shortest(float value);
/// True when the whole of `text` is a float, in <charconv>'s general format (no leading '+' or spaces).
[[nodiscard]] bool Parse(std::string_view text, float& out);

} // namespace floattext
