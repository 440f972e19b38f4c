/*
 * Builds three nested canvases under one root and checks which sorting order each reports, first
 * without and then with an override on the middle one.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Scene.h"
#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

namespace {

TEST(Canvas, NestedCanvasDrawsWithTheNearestParentsOrderUnlessItOverrides) {
    SceneRunner run;
    Scene& s = run.scene();
    SceneObject& root = s.CreateUIObject("Root");
    Canvas& rootCanvas = root.AddComponent<Canvas>();
    rootCanvas.SetSortingOrder(3);
    SceneObject& panel = s.CreateUIObject("Panel", &root.GetNode());
    SceneObject& window = s.CreateUIObject("Window", &panel.GetNode());
    Canvas& inner = window.AddComponent<Canvas>();
    // Has no effect yet: without the override the getter below still answers 3.
    inner.SetSortingOrder(1010);
    SceneObject& badge = s.CreateUIObject("Badge", &window.GetNode());
    Canvas& innermost = badge.AddComponent<Canvas>();

    EXPECT_EQ(inner.ParentCanvas(), &rootCanvas);
    EXPECT_EQ(&innermost.RootCanvas(), &rootCanvas);
    EXPECT_EQ(rootCanvas.SortingOrder(), 3);
    EXPECT_EQ(inner.SortingOrder(), 3);
    EXPECT_EQ(innermost.SortingOrder(), 3);

    // Now inner answers with its own 1010, and innermost, which overrides nothing, follows inner
    // instead of the root's 3.
    inner.SortingOverride = true;
    EXPECT_EQ(inner.SortingOrder(), 1010);
    EXPECT_EQ(innermost.SortingOrder(), 1010);
}

} // namespace
