/*
 * Keeps an enabled group registered with the layout service and holds the placement arithmetic
 * that concrete groups share. A pass gathers the active children, measures the free room with
 * ownSize, turns alignment into offsets from the upper-left corner, and hands each offset to
 * placeAt, the one place that writes to a child.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UILayout.h"

void LayoutGroup::Reflect(Fields& f) {
    f.Add("PaddingLeft", &LayoutGroup::PaddingLeft);
    f.Add("PaddingRight", &LayoutGroup::PaddingRight);
    f.Add("PaddingTop", &LayoutGroup::PaddingTop);
    f.Add("PaddingBottom", &LayoutGroup::PaddingBottom);
    f.Add("ChildAlignment", &LayoutGroup::ChildAlignment);
}

void LayoutGroup::OnEnable() {
    GetScene().Service<UILayout>().AddGroup(*this);
}

void LayoutGroup::OnDisable() {
    if (auto* layout = GetScene().FindService<UILayout>()) layout->RemoveGroup(*this);
}

const std::vector<UINode*>& LayoutGroup::activeChildren() {
    mChildren.clear();
    // Children being destroyed are left out, so they leave no gap.
    for (Node* child : GetNode().Children())
        if (child->Owner().ActiveSelf() && !child->Owner().IsDestroying())
            if (UINode* ui = child->AsUI()) mChildren.push_back(ui);
    return mChildren;
}

Vec2 LayoutGroup::sizeOf(const UINode& child) {
    return child.SizeDelta;
}

void LayoutGroup::placeAt(UINode& child, Vec2 offset) {
    const Vec2 size = sizeOf(child);
    child.AnchorMin = child.AnchorMax = Vec2(0, 1);
    // The position is that of the pivot, with y upwards. A 100 x 40 child with a centred pivot at
    // offset (10, 20) gets (60, -40).
    child.AnchoredPosition =
        Vec2(offset.x + size.x * child.Pivot.x, -(offset.y + size.y * (1.0f - child.Pivot.y)));
}

Vec2 LayoutGroup::ownSize() const {
    const UINode* own = GetSceneObject().GetUINode();
    if (!own) return {};
    // In the units its children are placed in: before its scale and its parents', and without the pixels per
    // unit of a scaled canvas above.
    const Rect r = own->ScreenRect();
    // Undoes the screen scaling: 600 pixels at a scale of 2 give 300. An axis scaled to zero gives
    // 0 instead of a division by zero.
    const Vec2 scale = own->ScreenScale() * (own->UnitPixels() * own->UnitScale);
    return {scale.x != 0 ? r.width / scale.x : 0.0f, scale.y != 0 ? r.height / scale.y : 0.0f};
}

void LayoutGroup::placeLine(int axis, float spacing) {
    const std::vector<UINode*>& children = activeChildren();
    if (children.empty()) return;
    const int across = 1 - axis;
    const Vec2 room = ownSize() - Vec2(PaddingLeft + PaddingRight, PaddingTop + PaddingBottom);
    const Vec2 lead(PaddingLeft, PaddingTop);
    // Needs the empty check above, as the unsigned size minus one would wrap.
    float line = spacing * static_cast<float>(children.size() - 1);
    for (const UINode* child : children)
        line += sizeOf(*child)[axis];
    // Offsets grow right and down, alignment fractions right and up: the y fraction is turned over.
    Vec2 align = AnchorFraction(ChildAlignment);
    align.y = 1.0f - align.y;
    // Three children of 80 with spacing 10 make a line of 260; centred in a room of 300, it starts
    // 20 after the padding. A line longer than the room makes the slack negative and spills out
    // according to the alignment.
    float along = lead[axis] + (room[axis] - line) * align[axis];
    for (UINode* child : children) {
        const Vec2 size = sizeOf(*child);
        Vec2 offset;
        offset[axis] = along;
        offset[across] = lead[across] + (room[across] - size[across]) * align[across];
        placeAt(*child, offset);
        along += size[axis] + spacing;
    }
}
