#pragma once
// Internal to engine/assets: where a JSON path ("$.children[0].fields.Speed") starts in a file's text.

#include <string_view>

struct TextPosition {
    int Line = 0; // 1-based; 0 when the text is not JSON the path can be followed in
    int Column = 0;
};

/// The key or element the path names, or the deepest part of it the text has (a missing field is placed at
/// the object that lacks it). Comments are skipped as the loader skips them.
[[nodiscard]] TextPosition LocateJsonPath(std::string_view text, std::string_view path);
