#pragma once
// Small readers shared by the render module's line-based asset formats (.mat, shader property headers).

#include "engine/core/FloatText.h"

#include <string_view>
#include <vector>

namespace textwords {

/// The words of a line, split at spaces, tabs and carriage returns.
inline std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    auto space = [&](std::size_t k) { return line[k] == ' ' || line[k] == '\t' || line[k] == '\r'; };
    while (i < line.size()) {
        while (i < line.size() && space(i))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !space(i))
            ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

/// True when the whole of `text` is a float.
inline bool ParseFloat(std::string_view text, float& out) {
    return floattext::Parse(text, out);
}

} // namespace textwords
