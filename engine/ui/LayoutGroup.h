#pragma once
// Base of the layout groups: each frame in the UI phase (before the pointer events), while enabled on an
// active object, a group places its active children inside its rectangle less the padding. Groups only place:
// they read their children's sizes and never change them or their own. A placed child is anchored to the
// group's upper-left corner. A child's scale is not counted: a pressed or popping element grows over its
// neighbours, never moves them.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/UINode.h"
#include "engine/ui/TextAnchor.h"

#include <span>
#include <vector>

class LayoutGroup : public Component {
public:
    // Padding inside the group's rectangle, pixels
    float PaddingLeft = 0;
    float PaddingRight = 0;
    float PaddingTop = 0;
    float PaddingBottom = 0;
    /// Where the children sit when they take less room than the group has.
    TextAnchor ChildAlignment = TextAnchor::UpperLeft;

    /// Places the children now; the UI phase calls it every frame.
    virtual void SetLayout() = 0;

    /// The children the latest placing put in a line, those it did not put wholly outside `clip` (screen
    /// pixels) along the line, in sibling order: every other child is inactive or outside. False when it
    /// cannot tell: no line placed since the hierarchy last changed (a child added, moved, shown or hidden),
    /// or one placed against its order. A child's own scale is not counted, as in the placing.
    [[nodiscard]] bool PlacedWithin(const Rect& clip, std::span<Node* const>& children) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Fields& f);

protected:
    /// The group's active UI children, in sibling order; the list is the group's own, refilled by each call.
    [[nodiscard]] const std::vector<UINode*>& activeChildren();
    /// A child's room in the layout: its size, pixels.
    [[nodiscard]] static Vec2 sizeOf(const UINode& child);
    /// Puts the child's upper-left corner `offset` pixels right of and below the group's upper-left corner.
    static void placeAt(UINode& child, Vec2 offset);
    /// The group's rectangle size in its children's units (pixels on a canvas of scale 1; zero on a plain
    /// node).
    [[nodiscard]] Vec2 ownSize() const;
    /// Places the active children in one line along `axis` (0 across from the left, 1 down from the top),
    /// `spacing` apart; the line as a whole and each child across it follow ChildAlignment.
    void placeLine(int axis, float spacing);

private:
    std::vector<UINode*> mChildren; // scratch kept between frames so steady frames allocate nothing
    /// Whether placing the line again would change nothing: the same children, sizes, pivots and room, and
    /// each child where it was put. Reads the children's nodes only, not their objects.
    [[nodiscard]] bool linePlaced(int axis, float spacing, Vec2 room) const;

    // The latest line placed: each child's offsets along it, ascending, and what it was placed from.
    struct Placed {
        Vec2 Size, Pivot, Position;
    };
    std::vector<Node*> mLine;
    std::vector<float> mLineStarts, mLineEnds;
    std::vector<Placed> mLinePlaced;
    int mLineAxis = 0;
    float mLineSpacing = 0;
    Vec2 mLineRoom, mLineLead;
    TextAnchor mLineAlignment = TextAnchor::UpperLeft;
    uint64_t mLineVersion = 0; // the hierarchy it was placed in
    bool mLineHeld = false;    // placed, and what it was placed from is known
    bool mLineKnown = false;   // and whole and in order: it tells which children a clip shows
};
