#include "engine/ui/UILayout.h"

#include "engine/ui/LayoutGroup.h"

#include <algorithm>

void UILayout::AddGroup(LayoutGroup& group) {
    const Handle<LayoutGroup> h(group);
    if (std::find(mGroups.begin(), mGroups.end(), h) == mGroups.end()) mGroups.push_back(h);
}

void UILayout::RemoveGroup(LayoutGroup& group) {
    std::erase(mGroups, Handle<LayoutGroup>(group));
}

void UILayout::UIUpdate() {
    std::erase_if(mGroups, [](const Handle<LayoutGroup>& h) { return !h.IsAlive(); });
    // By index: a group's placing never adds groups, but a throwing one must not stop the others.
    for (size_t i = 0; i < mGroups.size(); ++i) {
        LayoutGroup* group = mGroups[i].Get();
        if (!group || !group->IsActiveAndEnabled() || group->GetSceneObject().IsDestroying()) continue;
        mScene.Guard(*group, "layout", [group] { group->SetLayout(); });
    }
}
