#include "engine/core/UINode.h"
#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

namespace {

TEST(UINode, ResolvesToARectangleInItsParent) {
    SceneRunner run;
    auto& canvas = run.scene().CreateUIObject("Canvas");
    UINode& root = *canvas.GetUINode();
    root.AnchorMin = {0, 0};
    root.AnchorMax = {1, 1};
    root.SizeDelta = {0, 0};
    EXPECT_EQ(root.ScreenRect(), (Rect{0, 0, 540, 960}));
    auto& bar = run.scene().CreateUIObject("Bar", &canvas.GetNode());
    UINode& b = *bar.GetUINode();
    b.AnchorMin = b.AnchorMax = {0, 0};
    b.SizeDelta = {100, 20};
    b.AnchoredPosition = {200, 300};
    EXPECT_EQ(b.ScreenRect(), (Rect{150, 290, 100, 20}));
}

} // namespace
