/*
 * Checks how a UI node turns anchors, size, offset and node scale into a screen rectangle, and how
 * a screen point is turned back into an offset, on a screen of 540 by 960.
 */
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
    // The offset places the middle of the bar, measured from its anchor at the parent's (0, 0)
    // corner: 200 - 100 / 2 = 150 and 300 - 20 / 2 = 290.
    b.AnchoredPosition = {200, 300};
    EXPECT_EQ(b.ScreenRect(), (Rect{150, 290, 100, 20}));
}

TEST(UINode, AScaledParentScalesItsChildrenAroundItsPivotAndPivotMovesFollowIt) {
    SceneRunner run;
    auto& panelObj = run.scene().CreateUIObject("Panel");
    UINode& panel = *panelObj.GetUINode();
    panel.SizeDelta = {200, 100}; // centred on the screen: (170, 430) to (370, 530)
    auto& buttonObj = run.scene().CreateUIObject("Button", &panelObj.GetNode());
    UINode& button = *buttonObj.GetUINode();
    button.AnchorMin = button.AnchorMax = {1, 1};
    button.SizeDelta = {40, 20};
    button.AnchoredPosition = {-20, -10}; // centred at (350, 520)
    EXPECT_EQ(button.ScreenRect(), (Rect{330, 510, 40, 20}));

    panelObj.GetNode().SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_EQ(panel.ScreenRect(), (Rect{220, 455, 100, 50}));
    // The button's centre was (80, 40) away from the panel's pivot at (270, 480); halved, that
    // puts it at (310, 500).
    EXPECT_EQ(button.ScreenRect(), (Rect{300, 495, 20, 10}));
    EXPECT_EQ(button.ScreenScale(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(button.PivotScreenPoint(), Vec2(310, 500));

    button.MovePivotTo({270, 480}); // 40 and 20 screen pixels: 80 and 40 of the unscaled panel
    // The shift is added to the old offset: -20 - 80 = -100 and -10 - 40 = -50.
    EXPECT_EQ(button.AnchoredPosition, Vec2(-100, -50));
    EXPECT_EQ(button.PivotScreenPoint(), Vec2(270, 480));
}

} // namespace
