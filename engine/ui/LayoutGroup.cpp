#include "engine/ui/LayoutGroup.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UILayout.h"

#include <algorithm>
#include <cmath>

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

bool LayoutGroup::linePlaced(int axis, float spacing, Vec2 room) const {
    if (!mLineHeld || mLineVersion != GetScene().HierarchyVersion()) return false;
    if (axis != mLineAxis || spacing != mLineSpacing || room != mLineRoom ||
        Vec2(PaddingLeft, PaddingTop) != mLineLead || ChildAlignment != mLineAlignment)
        return false;
    const Vec2 corner(0, 1);
    // Each child is one read of memory nothing else touched this frame: ask for them well ahead.
    constexpr size_t ahead = 16;
    for (size_t i = 0; i < mLine.size(); ++i) {
        if (i + ahead < mLine.size())
            __builtin_prefetch(&static_cast<const UINode*>(mLine[i + ahead])->SizeDelta);
        const auto& child = static_cast<const UINode&>(*mLine[i]);
        const Placed& was = mLinePlaced[i];
        if (child.SizeDelta != was.Size || child.Pivot != was.Pivot ||
            child.AnchoredPosition != was.Position || child.AnchorMin != corner || child.AnchorMax != corner)
            return false;
    }
    return true;
}

void LayoutGroup::placeLine(int axis, float spacing) {
    const Vec2 room = ownSize() - Vec2(PaddingLeft + PaddingRight, PaddingTop + PaddingBottom);
    // The version guarantees the same active children: a steady list reads their sizes, not their objects.
    if (linePlaced(axis, spacing, room)) return;
    mLineHeld = mLineKnown = false;
    mLine.clear();
    mLineStarts.clear();
    mLineEnds.clear();
    mLinePlaced.clear();
    const std::vector<UINode*>& children = activeChildren();
    if (children.empty()) return;
    // A child left out of the line (a plain node, one being destroyed) may still draw: no line to skip by.
    bool whole = true;
    for (const Node* child : GetNode().Children())
        whole = whole && (!child->Owner().ActiveSelf() || (child->AsUI() && !child->Owner().IsDestroying()));
    const int across = 1 - axis;
    const Vec2 lead(PaddingLeft, PaddingTop);
    float line = spacing * static_cast<float>(children.size() - 1);
    for (const UINode* child : children)
        line += sizeOf(*child)[axis];
    // Offsets grow right and down, alignment fractions right and up: the y fraction is turned over.
    Vec2 align = AnchorFraction(ChildAlignment);
    align.y = 1.0f - align.y;
    float along = lead[axis] + (room[axis] - line) * align[axis];
    for (UINode* child : children) {
        const Vec2 size = sizeOf(*child);
        Vec2 offset;
        offset[axis] = along;
        offset[across] = lead[across] + (room[across] - size[across]) * align[across];
        placeAt(*child, offset);
        const float end = along + size[axis];
        whole = whole && (mLine.empty() || (along >= mLineStarts.back() && end >= mLineEnds.back()));
        mLine.push_back(child);
        mLineStarts.push_back(along);
        mLineEnds.push_back(end);
        mLinePlaced.push_back({child->SizeDelta, child->Pivot, child->AnchoredPosition});
        along = end + spacing;
    }
    mLineAxis = axis;
    mLineSpacing = spacing;
    mLineRoom = room;
    mLineLead = lead;
    mLineAlignment = ChildAlignment;
    mLineVersion = GetScene().HierarchyVersion();
    mLineHeld = true;
    mLineKnown = whole;
}

bool LayoutGroup::PlacedWithin(const Rect& clip, std::span<Node* const>& children) const {
    if (!mLineKnown || mLineVersion != GetScene().HierarchyVersion()) return false;
    const UINode* own = GetSceneObject().GetUINode();
    if (!own) return false;
    // Offsets along the line grow right (x) or down (y) from the group's upper-left corner, by `pixels` each.
    const Rect r = own->ScreenRect();
    const float pixels = own->ScreenScale()[mLineAxis] * own->UnitPixels() * own->UnitScale;
    if (!(pixels > 0) || !std::isfinite(pixels)) return false;
    float low = 0, high = 0; // the clip in offsets, one pixel wider each way against rounding
    if (mLineAxis == 0) {
        low = (clip.x - r.x - 1) / pixels;
        high = (clip.x + clip.width - r.x + 1) / pixels;
    } else {
        const float top = r.y + r.height;
        low = (top - clip.y - clip.height - 1) / pixels;
        high = (top - clip.y + 1) / pixels;
    }
    const auto first =
        std::partition_point(mLineEnds.begin(), mLineEnds.end(), [low](float e) { return e < low; });
    const auto last =
        std::partition_point(mLineStarts.begin(), mLineStarts.end(), [high](float s) { return s <= high; });
    const auto from = first - mLineEnds.begin();
    const auto to = std::max(from, last - mLineStarts.begin());
    children = std::span<Node* const>(mLine.data() + from, static_cast<size_t>(to - from));
    return true;
}
