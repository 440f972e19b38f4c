/*
 * Checks how the grid layout shares out cells and places children in them. The Grid fixture builds
 * a group with round numbers; a test changes its settings, adds children, runs one frame so that
 * the layout happens, and compares screen rectangles. GridFor() is also called directly to check
 * the column and row counts without children. The last test reads the settings from a JSON
 * template.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "tests/common/SceneRunner.h"
#include "tests/common/UIFixtures.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using namespace ui_fixtures;
using Corner = GridLayoutGroup::Corner;
using Axis = GridLayoutGroup::Axis;
using Constraint = GridLayoutGroup::ConstraintKind;
using Cells = std::vector<std::pair<int, int>>; // column, row of each child in sibling order

/// A 330 x 300 grid at (100, 100) of 100 x 80 cells, spacing 10 x 10, padding left and top 5.
struct Grid {
    // The members are initialised in this order and each needs the one before it: the scene, the
    // group in it, then the layout on the group.
    SceneRunner Run;
    Scene& S = Run.scene();
    SceneObject& Group = RectAt(S, "Group", CanvasRoot(S).GetNode(), 100, 100, 330, 300);
    GridLayoutGroup& Layout = Group.AddComponent<GridLayoutGroup>();
    std::vector<UINode*> Children;

    // After the left padding 325 units remain, and (325 + 10) / 110 gives three columns. Downwards
    // (295 + 10) / 90 gives three rows.
    Grid() {
        Layout.CellSize = Vec2(100, 80);
        Layout.Spacing = Vec2(10, 10);
        Layout.PaddingLeft = Layout.PaddingTop = 5;
    }
    // The default size equals the cell, so a child's rectangle is then also its cell's; other
    // sizes show the centring.
    void Add(int count, Vec2 size = {100, 80}) {
        for (int i = 0; i < count; ++i)
            Children.push_back(RectAt(S, "Cell", Group.GetNode(), 0, 0, size.x, size.y).GetUINode());
    }
    /// The screen rectangle of a cell-sized child at (column, row) from the upper left.
    static Rect CellRect(int column, int row) {
        // Rows count downwards while y grows upwards, so each row is subtracted from the group's
        // top at 400. The cell (1, 1) has its lower left corner at (215, 225).
        return {105.0f + 110.0f * static_cast<float>(column),
                400.0f - 5.0f - 90.0f * static_cast<float>(row) - 80.0f, 100, 80};
    }
};

// The start corner sets where filling begins, the start axis whether a row or a column is filled
// first, and the constraint how many cells fit before the next line begins.
TEST(GridLayoutGroup, FillsCellsFromTheStartCornerAlongTheStartAxisWithinTheConstraint) {
    struct Case {
        const char* Name;
        Corner StartCorner;
        Axis StartAxis;
        Constraint Kind;
        // The number of columns or rows for the fixed kinds; 0 in the flexible cases, where the
        // size of the group decides.
        int Count;
        Cells Expected; // five children
    } cases[] = {
        {"flexible rows",
         Corner::UpperLeft,
         Axis::Horizontal,
         Constraint::Flexible,
         0,
         {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}},
        {"from the right",
         Corner::UpperRight,
         Axis::Horizontal,
         Constraint::Flexible,
         0,
         {{2, 0}, {1, 0}, {0, 0}, {2, 1}, {1, 1}}},
        {"two columns",
         Corner::UpperLeft,
         Axis::Horizontal,
         Constraint::FixedColumnCount,
         2,
         {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}}},
        {"flexible columns",
         Corner::UpperLeft,
         Axis::Vertical,
         Constraint::Flexible,
         0,
         {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}}},
        {"two rows from the bottom",
         Corner::LowerLeft,
         Axis::Vertical,
         Constraint::FixedRowCount,
         2,
         {{0, 1}, {0, 0}, {1, 1}, {1, 0}, {2, 1}}},
        {"two rows filled along",
         Corner::UpperLeft,
         Axis::Horizontal,
         Constraint::FixedRowCount,
         2,
         {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}},
    };
    // A new grid for each case, so no children or settings carry over. With two fixed rows filled
    // along the horizontal axis, five children need three columns, so the first row takes three
    // and the second two.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        Grid g;
        g.Layout.StartCorner = k.StartCorner;
        g.Layout.StartAxis = k.StartAxis;
        g.Layout.Constraint = k.Kind;
        g.Layout.ConstraintCount = k.Count;
        g.Add(5);
        // The children all start at (0, 0); the frame lets the layout place them.
        g.Run.Frames(1);
        for (size_t i = 0; i < k.Expected.size(); ++i)
            EXPECT_EQ(g.Children[i]->ScreenRect(), Grid::CellRect(k.Expected[i].first, k.Expected[i].second))
                << "child " << i;
    }
}

TEST(GridLayoutGroup, AlignsTheUsedBlockAndCentresEachChildInItsCellAtItsOwnSize) {
    Grid g;
    g.Layout.PaddingLeft = g.Layout.PaddingTop = 0;
    // The group reaches x 430, so the block starts at 430 - 210 = 220 and rests on the lower edge
    // at y 100.
    g.Layout.ChildAlignment = TextAnchor::LowerRight; // the block of two cells is 210 x 80
    g.Add(1);
    g.Add(1, {50, 40});
    // An inactive child takes no cell; counted, it would widen the block to 320 and move the
    // others left.
    RectAt(g.S, "Hidden", g.Group.GetNode(), 0, 0, 100, 80).SetActive(false);
    g.Run.Frames(1);
    EXPECT_EQ(g.Children[0]->ScreenRect(), (Rect{220, 100, 100, 80}));
    // Its cell starts at (330, 100). A 50 x 40 child leaves 50 x 40 free there, half on each side,
    // which gives (355, 120).
    EXPECT_EQ(g.Children[1]->ScreenRect(), (Rect{355, 120, 50, 40}));
    // The layout moves children but does not resize them.
    EXPECT_EQ(g.Children[1]->SizeDelta, Vec2(50, 40));
}

// The expected pairs are columns and rows. At width 330, (330 + 10) / 110 gives three columns, and
// seven children then need three rows. There is at least one column even when no cell fits, and no
// more columns than children. A zero pitch, which would divide by zero, puts all four in one row.
TEST(GridLayoutGroup, GridForGuardsNarrowRectanglesAndDegenerateCells) {
    struct Case {
        const char* Name;
        float Width;
        Vec2 Cell, Spacing;
        int Count;
        std::pair<int, int> Expected;
    } cases[] = {
        {"exact fit", 330, {100, 80}, {10, 10}, 7, {3, 3}},
        {"narrower than a cell", 50, {100, 80}, {10, 10}, 3, {1, 3}},
        {"more room than children", 1000, {100, 80}, {10, 10}, 2, {2, 1}},
        {"zero pitch", 330, {0, 0}, {0, 0}, 4, {4, 1}},
        {"empty", 330, {100, 80}, {10, 10}, 0, {0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        Grid g;
        g.Layout.PaddingLeft = g.Layout.PaddingTop = 0;
        g.Group.GetUINode()->SizeDelta.x = k.Width;
        g.Layout.CellSize = k.Cell;
        g.Layout.Spacing = k.Spacing;
        // Takes the child count as an argument and answers without a frame, so the grid can stay
        // empty.
        EXPECT_EQ(g.Layout.GridFor(k.Count), k.Expected);
    }
}

TEST(GridLayoutGroup, ReadsItsSettingsFromATemplate) {
    SceneRunner run;
    Scene& s = run.scene();
    // The enum settings are written by name. The four paddings all differ, so two sides read the
    // wrong way round would be noticed.
    SceneObject* grid =
        FromTemplate(s, R"({"name": "Grid", "components": [{"type": "GridLayoutGroup", "fields": {
        "CellSize": [60, 40], "Spacing": [4, 6], "PaddingLeft": 1, "PaddingRight": 2, "PaddingTop": 3,
        "PaddingBottom": 4, "StartCorner": "LowerRight", "StartAxis": "Vertical",
        "Constraint": "FixedRowCount", "ConstraintCount": 3, "ChildAlignment": "MiddleCenter"}}]})",
                     &CanvasRoot(s).GetNode());
    ASSERT_NE(grid, nullptr);
    const auto& g = *grid->GetComponent<GridLayoutGroup>();
    EXPECT_EQ(g.CellSize, Vec2(60, 40));
    EXPECT_EQ(g.Spacing, Vec2(4, 6));
    EXPECT_EQ((std::vector<float>{g.PaddingLeft, g.PaddingRight, g.PaddingTop, g.PaddingBottom}),
              (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(g.StartCorner, Corner::LowerRight);
    EXPECT_EQ(g.StartAxis, Axis::Vertical);
    EXPECT_EQ(g.Constraint, Constraint::FixedRowCount);
    EXPECT_EQ(g.ConstraintCount, 3);
    EXPECT_EQ(g.ChildAlignment, TextAnchor::MiddleCenter);
}

} // namespace
