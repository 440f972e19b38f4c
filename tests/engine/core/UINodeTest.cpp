/*
 * Checks how a UINode turns its anchors, size, pivot and scale into a rectangle on the screen. The
 * first tests compare with rectangles worked out by hand; the last changes one input at a time
 * after the rectangles were read and compares with FullPlacement. Fields such as AnchorMin and
 * SizeDelta are written directly, without a setter, so a kept rectangle has to notice such writes
 * when it is next read.
 */
#include "engine/core/UINode.h"
#include "tests/common/SceneRunner.h"
#include "tests/common/UIFixtures.h"

#include <gtest/gtest.h>

namespace {

TEST(UINode, ResolvesToARectangleInItsParent) {
    SceneRunner run;
    auto& canvas = run.scene().CreateUIObject("Canvas");
    UINode& root = *canvas.GetUINode();
    root.AnchorMin = {0, 0};
    root.AnchorMax = {1, 1};
    root.SizeDelta = {0, 0};
    // Anchors on opposite corners with a zero SizeDelta fill the parent, here the whole screen of
    // 540 by 960.
    EXPECT_EQ(root.ScreenRect(), (Rect{0, 0, 540, 960}));
    auto& bar = run.scene().CreateUIObject("Bar", &canvas.GetNode());
    UINode& b = *bar.GetUINode();
    // Both anchors on one corner make SizeDelta the full size. The centre lies at (200, 300), so
    // the rectangle starts at 200 - 50 = 150 and 300 - 10 = 290.
    b.AnchorMin = b.AnchorMax = {0, 0};
    b.SizeDelta = {100, 20};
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
    // Anchored to the panel's corner at (370, 530), from which the offset of (-20, -10) leads to
    // the centre.
    button.AnchorMin = button.AnchorMax = {1, 1};
    button.SizeDelta = {40, 20};
    button.AnchoredPosition = {-20, -10}; // centred at (350, 520)
    EXPECT_EQ(button.ScreenRect(), (Rect{330, 510, 40, 20}));

    // The panel shrinks around its centre (270, 480). The button's centre was (80, 40) away from
    // it and is now (40, 20) away, at (310, 500), with half the size.
    panelObj.GetNode().SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_EQ(panel.ScreenRect(), (Rect{220, 455, 100, 50}));
    EXPECT_EQ(button.ScreenRect(), (Rect{300, 495, 20, 10}));
    EXPECT_EQ(button.ScreenScale(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(button.PivotScreenPoint(), Vec2(310, 500));

    // The target is in screen pixels while AnchoredPosition is in the panel's units, so the move
    // is divided by the scale of 0.5: -20 - 80 = -100 and -10 - 40 = -50.
    button.MovePivotTo({270, 480}); // 40 and 20 screen pixels: 80 and 40 of the unscaled panel
    EXPECT_EQ(button.AnchoredPosition, Vec2(-100, -50));
    EXPECT_EQ(button.PivotScreenPoint(), Vec2(270, 480));
}

TEST(UINode, AKeptPlacementFollowsEveryChangeOfItsOwnFieldsAndOfEachAncestor) {
    // Canvas (scaled units) > Panel > Row > Label; each case changes one thing after the rectangles were
    // read, and the label and row must land where a placement from scratch puts them.
    struct Case {
        const char* Name;
        // A plain function pointer, so the lambdas capture nothing and get each node as an
        // argument.
        void (*Change)(Scene&, UINode& canvas, UINode& panel, UINode& row, UINode& label);
    } cases[] = {
        {"the label's anchors",
         [](Scene&, UINode&, UINode&, UINode&, UINode& l) {
             l.AnchorMax = {0.5f, 1};
         }},
        {"the label's pivot",
         [](Scene&, UINode&, UINode&, UINode&, UINode& l) {
             l.Pivot = {0, 1};
         }},
        {"the label's size",
         [](Scene&, UINode&, UINode&, UINode&, UINode& l) {
             l.SizeDelta = {-10, 4};
         }},
        {"the row's position",
         [](Scene&, UINode&, UINode&, UINode& r, UINode&) { r.AnchoredPosition.y -= 30; }},
        {"the row's scale",
         [](Scene&, UINode&, UINode&, UINode& r, UINode&) {
             r.SetLocalScale({1.2f, 0.5f, 1});
         }},
        {"the panel's units", [](Scene&, UINode&, UINode& p, UINode&, UINode&) { p.UnitScale = 0.5f; }},
        {"the canvas's units", [](Scene&, UINode& c, UINode&, UINode&, UINode&) { c.UnitScale = 3; }},
        {"the screen",
         [](Scene& s, UINode&, UINode&, UINode&, UINode&) {
             s.SetScreenSize({1080, 1920});
         }},
        {"a new parent", [](Scene&, UINode& c, UINode&, UINode& r, UINode&) { r.SetParent(&c, false); }},
    };
    for (const Case& c : cases) {
        // A new scene for each case, so no change carries over into the next.
        SceneRunner run;
        Scene& s = run.scene();
        UINode& canvas = *ui_fixtures::CanvasRoot(s).GetUINode();
        // Unit scales and uneven local scales differ from 1 so that a factor left out on the way
        // down shows in the result.
        canvas.UnitScale = 2;
        UINode& panel = *ui_fixtures::RectAt(s, "Panel", canvas, 20, 40, 200, 300).GetUINode();
        panel.AnchorMin = panel.AnchorMax = {0.5f, 1}; // hangs from the screen's top
        panel.SetLocalScale({0.5f, 0.75f, 1});
        UINode& row = *s.CreateUIObject("Row", &panel).GetUINode();
        row.AnchorMin = row.AnchorMax = {0, 1};
        row.SizeDelta = {150, 40};
        row.AnchoredPosition = {80, -30};
        UINode& label = *ui_fixtures::Stretched(s, "Label", row).GetUINode();
        // With a zero SizeDelta the label would fill the row whatever its pivot, and the pivot
        // case would move nothing.
        label.SizeDelta = {-10, -6}; // inset: its pivot places it
        // This first read makes the label's placement one that is kept, and the row is read below
        // for the same reason; without it the change would meet nothing stale.
        const Rect before = label.ScreenRect();
        EXPECT_EQ(before, ui_fixtures::FullPlacement(label)) << c.Name;
        (void)row.ScreenRect();
        c.Change(s, canvas, panel, row, label);
        EXPECT_EQ(row.ScreenRect(), ui_fixtures::FullPlacement(row)) << c.Name;
        EXPECT_EQ(label.ScreenRect(), ui_fixtures::FullPlacement(label)) << c.Name;
        // Guards the case itself: a change that left the label in place would pass the comparisons
        // above without testing anything.
        EXPECT_NE(label.ScreenRect(), before) << c.Name << ": the change moves the label";
        // Inside a read pass as well: each node checked once, then trusted until the pass ends.
        const Scene::UIReadPass reading(s);
        EXPECT_EQ(label.ScreenRect(), ui_fixtures::FullPlacement(label)) << c.Name;
    }
}

} // namespace
