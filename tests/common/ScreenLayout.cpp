/*
 * Turns a UI tree into a flat list of visible elements, then compares their rectangles. Walk
 * descends from the root and keeps the screen rectangle of each UI node that Shows accepts;
 * Overlaps takes such a list and names the pairs that meet, leaving out those where one node holds
 * the other.
 */
#include "tests/common/ScreenLayout.h"

#include "engine/ui/Button.h"
#include "engine/ui/ClipViewport.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace screen_layout {
namespace {

bool Shows(const Node& node) {
    // A text decides alone: without words or with zero alpha the node does not show, even if it
    // also has a Button.
    if (const Text* text = node.GetComponent<Text>()) return text->Color.a > 0 && !text->GetText().empty();
    if (node.GetComponent<Button>() || node.GetComponent<Toggle>() || node.GetComponent<Slider>())
        return true;
    // A picture counts when a direct child, itself active, has a Text, even an empty one.
    if (!node.GetComponent<Image>()) return false;
    for (const Node* child : node.Children())
        if (child->GetComponent<Text>() && child->Owner().ActiveSelf()) return true;
    return false;
}

void Walk(const Node& node, bool skipClipped, std::vector<Shown>& out) {
    // Returning here drops the whole subtree, not just this node.
    if (!node.Owner().ActiveInHierarchy() || node.LocalScale().x == 0) return;
    if (skipClipped && node.GetComponent<ClipViewport>()) return;
    if (const UINode* ui = node.AsUI(); ui && Shows(node)) out.push_back({&node, ui->ScreenRect()});
    for (const Node* child : node.Children())
        Walk(*child, skipClipped, out);
}

bool Within(const Node& node, const Node& ancestor) {
    for (const Node* n = &node; n; n = n->Parent())
        if (n == &ancestor) return true;
    return false;
}

} // namespace

std::vector<Shown> Collect(const Node& root, bool skipClipped) {
    std::vector<Shown> out;
    Walk(root, skipClipped, out);
    return out;
}

bool Meet(const Rect& a, const Rect& b) {
    // Strict comparisons let neighbours touch: if a spans x 0 to 10 and b starts at 10, 10 < 10
    // fails.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Inside(const Rect& inner, const Rect& outer) {
    constexpr float kSlack = 0.5f; // pixels of rounding
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

std::vector<std::string> Overlaps(const std::vector<Shown>& shown, const Node& root) {
    std::vector<std::string> out;
    // Starting j after i reports a pair once and skips comparing an entry with itself.
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const Shown& a = shown[i];
            const Shown& b = shown[j];
            if (Within(*a.Where, *b.Where) || Within(*b.Where, *a.Where) || !Meet(a.Box, b.Box)) continue;
            out.push_back(a.Where->PathFrom(root) + " and " + b.Where->PathFrom(root));
        }
    return out;
}

} // namespace screen_layout
