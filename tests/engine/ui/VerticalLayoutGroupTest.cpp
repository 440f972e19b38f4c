#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/ui/Image.h"
#include "tests/common/SceneRunner.h"
#include "tests/common/UIFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace ui_fixtures;

/// A 200 x 300 group at (100, 100) with children of the given sizes (a stretched one among them).
struct Column {
    SceneRunner Run;
    Scene& S = Run.scene();
    SceneObject& Group = RectAt(S, "Group", CanvasRoot(S).GetNode(), 100, 100, 200, 300);
    VerticalLayoutGroup& Layout = Group.AddComponent<VerticalLayoutGroup>();

    UINode& Add(const char* name, Vec2 size) {
        UINode& n = *RectAt(S, name, Group.GetNode(), 0, 0, size.x, size.y).GetUINode();
        n.Pivot = Vec2(0.5f, 0.5f);
        return n;
    }
    UINode& Child(const char* name) { return *Group.GetNode().Find(name)->AsUI(); }
};

TEST(VerticalLayoutGroup, PlacesActiveChildrenTopDownWithSpacingAndPaddingWithoutSizingThem) {
    Column c;
    c.Layout.Spacing = 5;
    c.Layout.PaddingTop = 10;
    c.Layout.PaddingLeft = 8;
    UINode& a = c.Add("A", {50, 40});
    UINode& hidden = c.Add("Hidden", {50, 30});
    hidden.Owner().SetActive(false);
    UINode& b = c.Add("B", {120, 20});
    b.SetLocalScale({1, 2, 1}); // drawn over its neighbours around its pivot, placed by its size
    UINode& d = c.Add("D", {60, 25});
    c.Run.Frames(1);
    EXPECT_EQ(a.ScreenRect(), (Rect{108, 350, 50, 40}));  // top at 400 - 10
    EXPECT_EQ(b.ScreenRect(), (Rect{108, 315, 120, 40})); // 5 below A, 20 high, doubled around its centre
    EXPECT_EQ(d.ScreenRect(), (Rect{108, 295, 60, 25}));
    EXPECT_EQ(a.SizeDelta, Vec2(50, 40));
    EXPECT_EQ(c.Group.GetUINode()->SizeDelta, Vec2(200, 300));
}

TEST(VerticalLayoutGroup, ChildAlignmentPlacesTheColumnAndEachChildAcrossIt) {
    struct Case {
        TextAnchor Alignment;
        Rect Wide, Narrow; // a 100 x 20 child above a 50 x 40 one, spacing 0, no padding
    } cases[] = {
        {TextAnchor::UpperLeft, {100, 380, 100, 20}, {100, 340, 50, 40}},
        {TextAnchor::MiddleCenter, {150, 260, 100, 20}, {175, 220, 50, 40}},
        {TextAnchor::LowerRight, {200, 140, 100, 20}, {250, 100, 50, 40}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.Alignment));
        Column c;
        c.Layout.ChildAlignment = k.Alignment;
        UINode& wide = c.Add("Wide", {100, 20});
        UINode& narrow = c.Add("Narrow", {50, 40});
        c.Run.Frames(1);
        EXPECT_EQ(wide.ScreenRect(), k.Wide);
        EXPECT_EQ(narrow.ScreenRect(), k.Narrow);
    }
}

/// Adds a clickable child to the group in its first update.
class AddInUpdate : public Component {
public:
    void Update() override {
        if (Added) return;
        SceneObject& child = RectAt(GetScene(), "Added", *Target, 0, 0, 30, 30);
        child.AddComponent<Image>();
        child.AddComponent<ClickProbe>(*Out);
        Added = child.GetUINode();
    }
    Node* Target = nullptr;
    std::vector<std::string>* Out = nullptr;
    UINode* Added = nullptr;
};

TEST(VerticalLayoutGroup, AChildAddedInTheUpdatesIsPlacedBeforeThePointerTestsIt) {
    Column c;
    c.Add("First", {50, 40});
    std::vector<std::string> clicks;
    AddInUpdate& adder = c.S.CreateObject("Adder").AddComponent<AddInUpdate>();
    adder.Target = &c.Group.GetNode();
    adder.Out = &clicks;
    Pointer{c.S}.Tap({115, 345}); // where the layout puts it, below First, in the frame it appears
    ASSERT_NE(adder.Added, nullptr);
    EXPECT_EQ(adder.Added->ScreenRect(), (Rect{100, 330, 30, 30}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Added:click"}));
}

TEST(VerticalLayoutGroup, AScaledGroupScalesWhatItPlacesAsAWhole) {
    Column c;
    c.Layout.ChildAlignment = TextAnchor::UpperCenter;
    c.Group.GetNode().SetLocalScale({2, 2, 1}); // around its lower-left pivot: (100, 100, 400, 600) on screen
    UINode& a = c.Add("A", {50, 40});
    c.Run.Frames(1);
    EXPECT_EQ(a.ScreenRect(), (Rect{250, 620, 100, 80}));
}

TEST(VerticalLayoutGroup, OnAScaledCanvasItMeasuresItsRoomInItsUnits) {
    Column c;
    c.Layout.ChildAlignment = TextAnchor::UpperCenter;
    c.S.Roots().front()->AsUI()->UnitScale = 2; // the canvas: (200, 200, 400, 600) on screen
    UINode& a = c.Add("A", {50, 40});
    c.Run.Frames(1);
    EXPECT_EQ(a.ScreenRect(), (Rect{350, 720, 100, 80}));
}

TEST(VerticalLayoutGroup, AColumnPlacedOnceIsPlacedAgainAfterEachKindOfChange) {
    // A steady column is not placed again; each change below must still move what it moves. The same change
    // made before the first frame gives the placement to hold it against.
    struct Case {
        const char* Name;
        std::function<void(Column&)> Change;
    } cases[] = {
        {"a child grows", [](Column& c) { c.Child("B").SizeDelta.y = 70; }},
        {"a child's pivot",
         [](Column& c) {
             c.Child("B").Pivot = {0, 1};
         }},
        {"a child moved by hand",
         [](Column& c) {
             c.Child("C").AnchoredPosition = {40, -5};
         }},
        {"a child's anchors",
         [](Column& c) {
             c.Child("A").AnchorMax = {1, 1};
         }},
        {"a child hidden", [](Column& c) { c.Child("A").Owner().SetActive(false); }},
        {"a child moved first", [](Column& c) { c.Child("C").SetSiblingIndex(0); }},
        {"a child added",
         [](Column& c) {
             c.Add("D", {10, 10});
         }},
        {"the spacing", [](Column& c) { c.Layout.Spacing = 9; }},
        {"the top padding", [](Column& c) { c.Layout.PaddingTop = 12; }},
        {"the alignment", [](Column& c) { c.Layout.ChildAlignment = TextAnchor::LowerRight; }},
        {"the group's height", [](Column& c) { c.Group.GetUINode()->SizeDelta.y = 100; }},
    };
    const auto build = [](Column& c) {
        c.Layout.ChildAlignment = TextAnchor::MiddleCenter; // every child's size counts somewhere
        c.Add("A", {50, 40});
        c.Add("B", {120, 20});
        c.Add("C", {60, 25});
    };
    for (const Case& k : cases) {
        Column fresh;
        build(fresh);
        k.Change(fresh);
        fresh.Run.Frames(1);
        Column placed;
        build(placed);
        placed.Run.Frames(2);
        k.Change(placed);
        placed.Run.Frames(1);
        for (const char* name : {"A", "B", "C"}) {
            if (!fresh.Child(name).Owner().ActiveSelf()) continue; // a hidden child stays where it was
            EXPECT_EQ(placed.Child(name).ScreenRect(), fresh.Child(name).ScreenRect())
                << k.Name << ": " << name;
        }
    }
}

TEST(VerticalLayoutGroup, ADisabledGroupLeavesItsChildrenWhereTheyAre) {
    Column c;
    UINode& a = c.Add("A", {50, 40});
    c.Layout.SetEnabled(false);
    c.Run.Frames(1);
    EXPECT_EQ(a.ScreenRect(), (Rect{75, 80, 50, 40})); // centred on its bottom-left anchor
}

} // namespace
