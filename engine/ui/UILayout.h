#pragma once
// Runs the layout groups of a scene in the UI phase, after the pointer events of the frame, so that what a
// handler built or moved is placed before the canvas draws it.

#include "engine/core/Handle.h"
#include "engine/core/Scene.h"

#include <vector>

class LayoutGroup;

class UILayout : public SceneSystem {
public:
    explicit UILayout(Scene& scene);

    void UIUpdate() override;

    // Groups register while enabled
    void AddGroup(LayoutGroup& group);
    void RemoveGroup(LayoutGroup& group);

private:
    Scene& mScene;
    std::vector<Handle<LayoutGroup>> mGroups;
};
