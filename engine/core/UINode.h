#pragma once
// A UI node: a rectangle laid out in its parent's rectangle by anchors, pivot and size.

#include "engine/core/Node.h"

/// A rectangle in screen pixels, origin at the lower left, y up.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    [[nodiscard]] bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

class UINode : public Node {
public:
    using Node::Node;

    Vec2 AnchorMin{0.5f, 0.5f};
    Vec2 AnchorMax{0.5f, 0.5f};
    Vec2 Pivot{0.5f, 0.5f};
    Vec2 SizeDelta{100.0f, 100.0f};
    Vec2 AnchoredPosition;
    /// Pixels per UI unit inside this node: the sizes and offsets of everything below it are multiplied by
    /// it (and by every UI ancestor's). A scaled canvas sets it on its root; its own rectangle is unchanged.
    float UnitScale = 1.0f;

    /// Pixels per UI unit of this node's own size delta and anchored position (and of its text sizes).
    [[nodiscard]] float UnitPixels() const;
    /// The node's rectangle in screen pixels, resolved through its UI parents; a UI node whose parent is not
    /// a UI node lays out in the whole screen.
    [[nodiscard]] Rect ScreenRect() const;
    /// The rectangle of the parent this node lays out in.
    [[nodiscard]] Rect ParentRect() const;

    [[nodiscard]] UINode* AsUI() noexcept override { return this; }
    [[nodiscard]] const UINode* AsUI() const noexcept override { return this; }
};
