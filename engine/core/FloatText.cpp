/*
 * Converts floats with std::to_chars and std::from_chars where the library announces them, and
 * otherwise with snprintf and strtof plus checks that narrow what strtof accepts. In both versions
 * Parse succeeds only if the whole text was used.
 */
#include "engine/core/FloatText.h"

#include <charconv>
#include <version>

#if !defined(__cpp_lib_to_chars)
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#endif

namespace floattext {

#if defined(__cpp_lib_to_chars)

std::string Shortest(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof(text), value).ptr;
    return {text, end};
}

bool Parse(std::string_view text, float& out) {
    const char* end = text.data() + text.size();
    // For "1.5x" from_chars stops at the x, so the result is false although `out` already holds
    // 1.5.
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

#else

std::string Shortest(float value) {
    // The fewest significant digits that read back; 9 always do for a float.
    char text[32];
    // 0.1f stops at one digit, while 16777216 needs eight. NaN never equals itself, so it runs
    // through all nine and keeps the last text.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof(text), "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
}

bool Parse(std::string_view text, float& out) {
    // strtof also takes what from_chars refuses: leading spaces, '+' and hexadecimal.
    const std::string_view digits = text.substr(!text.empty() && text[0] == '-' ? 1 : 0);
    // The minus is already off, so "-0x10" is refused just like "0x10"; the | 0x20 makes X match
    // x.
    if (digits.empty() || digits[0] == ' ' || digits[0] == '\t' || digits[0] == '\n' || digits[0] == '\r' ||
        digits[0] == '+' || digits[0] == '-' ||
        (digits.size() > 1 && digits[0] == '0' && (digits[1] | 0x20) == 'x'))
        return false;
    const std::string copy(text); // strtof needs the terminating zero
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(copy.c_str(), &end);
    // ERANGE catches numbers a float cannot hold, such as "1e50"; `out` stays untouched on
    // failure.
    if (errno == ERANGE || end != copy.c_str() + copy.size()) return false;
    out = value;
    return true;
}

#endif

} // namespace floattext
