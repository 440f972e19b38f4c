#include "engine/ui/LayoutGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <algorithm>

GAME_REGISTER_COMPONENT(VerticalLayoutGroup);

// ---- UILayout ----

UILayout::UILayout(Scene& scene) : mScene(scene) {
    // Systems run in the order they were made: the event system's UI phase comes first.
    scene.Service<EventSystem>();
}

void UILayout::AddGroup(LayoutGroup& group) {
    const Handle<LayoutGroup> h(group);
    if (std::find(mGroups.begin(), mGroups.end(), h) == mGroups.end()) mGroups.push_back(h);
}

void UILayout::RemoveGroup(LayoutGroup& group) { std::erase(mGroups, Handle<LayoutGroup>(group)); }

void UILayout::UIUpdate() {
    std::erase_if(mGroups, [](const Handle<LayoutGroup>& h) { return !h.IsAlive(); });
    // By index: a group's placing never adds groups, but a throwing one must not stop the others.
    for (size_t i = 0; i < mGroups.size(); ++i) {
        LayoutGroup* group = mGroups[i].Get();
        if (!group || !group->IsActiveAndEnabled() || group->GetSceneObject().IsDestroying()) continue;
        mScene.Guard(*group, "layout", [group] { group->SetLayout(); });
    }
}

// ---- LayoutGroup ----

void LayoutGroup::Reflect(Fields& f) {
    f.Add("PaddingLeft", &LayoutGroup::PaddingLeft);
    f.Add("PaddingRight", &LayoutGroup::PaddingRight);
    f.Add("PaddingTop", &LayoutGroup::PaddingTop);
    f.Add("PaddingBottom", &LayoutGroup::PaddingBottom);
    f.Add("ChildAlignment", &LayoutGroup::ChildAlignment);
}

void LayoutGroup::OnEnable() { GetScene().Service<UILayout>().AddGroup(*this); }

void LayoutGroup::OnDisable() {
    if (auto* layout = GetScene().FindService<UILayout>()) layout->RemoveGroup(*this);
}

std::vector<UINode*> LayoutGroup::activeChildren() const {
    std::vector<UINode*> out;
    for (Node* child : GetNode().Children())
        if (child->Owner().ActiveSelf() && !child->Owner().IsDestroying())
            if (UINode* ui = child->AsUI()) out.push_back(ui);
    return out;
}

Vec2 LayoutGroup::sizeOf(const UINode& child) { return child.SizeDelta; }

void LayoutGroup::placeAt(UINode& child, Vec2 offset) {
    const Vec2 size = sizeOf(child);
    child.AnchorMin = child.AnchorMax = Vec2(0, 1);
    child.AnchoredPosition = Vec2(offset.x + size.x * child.Pivot.x, -(offset.y + size.y * (1.0f - child.Pivot.y)));
}

Vec2 LayoutGroup::ownSize() const {
    const UINode* own = GetSceneObject().GetUINode();
    if (!own) return {};
    // Before the group's own scale, which scales what it places as a whole.
    const Rect r = own->ScreenRect();
    const Vec3 scale = own->LocalScale();
    return {scale.x != 0 ? r.width / scale.x : 0.0f, scale.y != 0 ? r.height / scale.y : 0.0f};
}

// ---- VerticalLayoutGroup ----

void VerticalLayoutGroup::Reflect(Fields& f) {
    LayoutGroup::Reflect(f);
    f.Add("Spacing", &VerticalLayoutGroup::Spacing);
}

void VerticalLayoutGroup::SetLayout() {
    const std::vector<UINode*> children = activeChildren();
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
