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
};
