#pragma once
// Runs the layout groups of a scene in the UI phase, before the pointer events test the placed UI and before
// the canvas draws it. What a pointer handler builds is placed at the next frame's layout, unless it asks
// its group to place at once (LayoutGroup::SetLayout).

#include "engine/core/FrameOrder.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"

#include <vector>

class LayoutGroup;

class UILayout : public SceneSystem {
public:
    explicit UILayout(Scene& scene) : mScene(scene) {}

    [[nodiscard]] SystemRank Rank() const noexcept override { return SystemRank::UILayout; }
    void UIUpdate() override;

    // Groups register while enabled
    void AddGroup(LayoutGroup& group);
    void RemoveGroup(LayoutGroup& group);

private:
    Scene& mScene;
    std::vector<Handle<LayoutGroup>> mGroups;
};
