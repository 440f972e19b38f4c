#include "engine/ui/VerticalLayoutGroup.h"

void VerticalLayoutGroup::Reflect(Fields& f) {
    LayoutGroup::Reflect(f);
    f.Add("Spacing", &VerticalLayoutGroup::Spacing);
}

void VerticalLayoutGroup::SetLayout() {
    const std::vector<UINode*>& children = activeChildren();
    if (children.empty()) return;
    const Vec2 room = ownSize() - Vec2(PaddingLeft + PaddingRight, PaddingTop + PaddingBottom);
    float column = Spacing * static_cast<float>(children.size() - 1);
    for (const UINode* child : children)
        column += sizeOf(*child).y;
    const Vec2 align = AnchorFraction(ChildAlignment);
    // Fraction 1 is the top: the spare room goes below the column.
    float y = PaddingTop + (room.y - column) * (1.0f - align.y);
    for (UINode* child : children) {
        const Vec2 size = sizeOf(*child);
        placeAt(*child, Vec2(PaddingLeft + (room.x - size.x) * align.x, y));
        y += size.y + Spacing;
    }
}
