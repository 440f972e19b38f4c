#pragma once
// A UI node: a rectangle laid out in its parent's rectangle by anchors, pivot and size.

#include "engine/core/Node.h"

/// A rectangle in screen pixels, origin at the lower left, y up.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    [[nodiscard]] bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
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
    /// Its own local scale times every UI parent's: a scaled node scales its children with it.
    [[nodiscard]] Vec2 ScreenScale() const;
    /// Where its pivot is on the screen, in pixels.
    [[nodiscard]] Vec2 PivotScreenPoint() const;
    /// Moves the anchored position so that the pivot lands on a screen point (an axis whose parents are
    /// scaled to 0 stays).
    void MovePivotTo(Vec2 screenPoint);

    [[nodiscard]] UINode* AsUI() noexcept override { return this; }
    [[nodiscard]] const UINode* AsUI() const noexcept override { return this; }

private:
    /// Screen point = Offset + Scale × a point of the layout (where the rectangles lie before any scale).
    struct Placement {
        Rect Layout;
        Vec2 Offset;
        Vec2 Scale{1, 1};
        [[nodiscard]] Vec2 Map(Vec2 p) const { return Offset + Scale * p; }
        friend bool operator==(const Placement&, const Placement&) = default;
    };
    /// The placement as its inputs and its UI parent's make it now, computed again only when one of them
    /// changed: the fields are public, so each is compared with what the cache was made from.
    struct Cache {
        // What it was made from
        Vec2 AnchorMin, AnchorMax, Pivot, SizeDelta, AnchoredPosition;
        float UnitScale = 0;
        Vec2 LocalScale;
        const UINode* Parent = nullptr;
        uint64_t ParentSerial = 0;
        Vec2 Screen; // the screen's size, for a node that lays out in the screen
        // What it made
        Placement Place;
        float UnitPixels = 1;
        uint64_t Serial = 0; // grows when Place, UnitPixels or UnitScale change: the children look at it
        uint64_t Pass = 0;   // the read pass it was last checked in
        bool Made = false;
    };
    [[nodiscard]] const Cache& cached() const;
    [[nodiscard]] const Placement& Place() const { return cached().Place; }
    /// The unscaled rectangle it lays out in, and its parents' scale around their pivots.
    [[nodiscard]] Placement ParentPlace() const;
    [[nodiscard]] Vec2 PivotInLayout(const Rect& parentLayout, float unitPixels) const;

    mutable Cache mCache;
};
