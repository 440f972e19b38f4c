#pragma once
// What a UI tree shows on the screen, for tests of layouts: the rectangles of its visible controls, texts and
// badges, and whether two of them cover one another.

#include "engine/core/UINode.h"

#include <string>
#include <vector>

namespace screen_layout {

struct Shown {
    const Node* Where = nullptr;
    Rect Box;
};

/// Buttons, toggles, sliders, texts with words and badges (a picture holding a text) that show below `root`,
/// in tree order; with skipClipped, nothing below a clip viewport (its rows scroll in and out of sight).
std::vector<Shown> Collect(const Node& root, bool skipClipped = false);
/// One rectangle covers part of the other (touching edges do not).
[[nodiscard]] bool Meet(const Rect& a, const Rect& b);
[[nodiscard]] bool Inside(const Rect& inner, const Rect& outer);
/// Pairs of `shown` that cover one another, neither holding the other (a label on its button is fine), as
/// "a and b" paths from `root`.
std::vector<std::string> Overlaps(const std::vector<Shown>& shown, const Node& root);

} // namespace screen_layout
