/*
 * Turns the query string of a page's address into command-line options. ParsePageQuery cuts the
 * string at each '&', decodes key and value, and looks the key up in two fixed lists: a value key
 * becomes two arguments, a switch one or none, and an unknown key goes to Ignored. The first error
 * ends the parse, and the result then carries only the message. PageOptionError rewords an option
 * error so that it speaks of the address.
 */
#include "engine/platform/PageQuery.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <optional>

namespace {

constexpr std::array<std::string_view, 5> kValues{"seed", "level", "levels", "fps", "frames"};
constexpr std::array<std::string_view, 4> kSwitches{"autopilot", "headless", "hashes", "timing"};
// The empty entry is what turns a bare "autopilot" or "autopilot=" on. Entries are lower case
// because the switch's value is lowered before the lookup.
constexpr std::array<std::string_view, 5> kOn{"", "1", "true", "yes", "on"};
constexpr std::array<std::string_view, 4> kOff{"0", "false", "no", "off"};

template <size_t N> bool among(const std::array<std::string_view, N>& names, std::string_view key) {
    return std::find(names.begin(), names.end(), key) != names.end();
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// "%33+x" -> "3 x"; empty when an escape is not two hex digits.
std::optional<std::string> decode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] != '%') {
            out += text[i];
        } else {
            // Both digits must lie inside the text: for "%3", i + 2 equals the size 2, so it is
            // refused before the reads below.
            if (i + 2 >= text.size()) return std::nullopt;
            const int high = hexDigit(text[i + 1]), low = hexDigit(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            // "%4a" gives 4 * 16 + 10 = 74, the letter 'J'.
            out += static_cast<char>(high * 16 + low);
            i += 2;
        }
    }
    return out;
}

std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

PageQuery failed(std::string error) {
    // Starting from a fresh result drops the arguments and ignored pairs gathered before the
    // error.
    PageQuery q;
    q.Error = std::move(error);
    return q;
}

} // namespace

PageQuery ParsePageQuery(std::string_view query) {
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    PageQuery q;
    std::vector<std::string> seen;
    while (!query.empty()) {
        const size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        if (pair.empty()) continue;
        const size_t eq = pair.find('=');
        // Decoding comes after the cuts, so an escaped %26 or %3D stays inside its key or value
        // instead of splitting it.
        const std::optional<std::string> key = decode(pair.substr(0, eq));
        const std::optional<std::string> value =
            decode(eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1));
        if (!key || !value)
            return failed(fmt::format("the page's address: '{}' has a % that is not followed by two hex "
                                      "digits",
                                      pair));
        const bool isValue = among(kValues, *key), isSwitch = among(kSwitches, *key);
        if (!isValue && !isSwitch) {
            // Unknown keys leave before the duplicate check, so they may repeat.
            q.Ignored.push_back(eq == std::string_view::npos ? *key : *key + "=" + *value);
            continue;
        }
        if (std::find(seen.begin(), seen.end(), *key) != seen.end())
            return failed(fmt::format("the page's address gives '{}' more than once; give it once", *key));
        // A switch that is off counts as seen too, though it adds no argument: "timing=0&timing=1"
        // is an error.
        seen.push_back(*key);
        if (isValue) {
            if (value->empty())
                return failed(
                    fmt::format("the page's address: '{}' needs a value, such as {}=2", *key, *key));
            q.Args.push_back("--" + *key);
            q.Args.push_back(*value);
        } else if (among(kOn, lower(*value))) {
            q.Args.push_back("--" + *key);
        } else if (!among(kOff, lower(*value))) {
            return failed(
                fmt::format("the page's address: '{}' is on with 1, true, yes or on and off with 0, "
                            "false, no or off, not '{}'",
                            *key, *value));
        }
    }
    return q;
}

std::string PageOptionError(std::string_view message) {
    // Without a line break find gives npos, and substr then keeps the whole message.
    std::string_view line = message.substr(0, message.find('\n'));
    if (line.substr(0, 2) == "--") line.remove_prefix(2);
    return fmt::format("the page's address: {}", line);
}
