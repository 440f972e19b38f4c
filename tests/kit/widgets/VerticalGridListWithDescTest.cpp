#include "widgets/VerticalGridListWithDesc.h"
#include "engine/core/Log.h"
#include "engine/ui/GridLayoutGroup.h"
#include "tests/common/SceneRunner.h"
#include "tests/common/UIFixtures.h"
#include "widgets/NewBehaviourScript.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using namespace ui_fixtures;

/// The demo at the top left of the screen: a container four 100 x 80 cells wide (spacing 10, top padding 5),
/// the example item under an inactive holder and a 60 high detail node beside the container.
constexpr const char* kDemo = R"({"name": "Demo",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [
    {"type": "VerticalGridListWithDesc", "fields": {"Content": {"node": "Content", "component": "GridLayoutGroup"}}},
    {"type": "NewBehaviourScript", "fields": {"List": {"node": "", "component": "VerticalGridListWithDesc"},
                                             "Item": "Templates/Item", "Desc": "Desc"}}],
  "children": [
    {"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [430, 10]},
     "components": [{"type": "GridLayoutGroup", "fields": {"CellSize": [100, 80], "Spacing": [10, 10], "PaddingTop": 5}}]},
    {"name": "Templates", "active": false, "children": [
      {"name": "Item", "rect": {"sizeDelta": [100, 80]}, "components": [{"type": "Image"}]}]},
    {"name": "Desc", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [430, 60]},
     "components": [{"type": "Image", "fields": {"RaycastTarget": false}}]}]})";

constexpr float kRowPitch = 90;

struct Demo {
    SceneRunner Run;
    Scene& S = Run.scene();
    SceneObject* Root = FromTemplate(S, kDemo, &CanvasRoot(S).GetNode());
    VerticalGridListWithDesc& List = *Root->GetComponent<VerticalGridListWithDesc>();
    UINode& Content = *Root->GetNode().Find("Content")->AsUI();
    UINode& Desc = *Root->GetNode().Find("Desc")->AsUI();
    std::vector<Vec2> Placed; // where the layout group left the items

    /// Runs until the layout group is off and notes where it placed the items.
    void Settle() {
        Run.Frames(8); // 0.13 s
        for (const Handle<Node>& item : List.Childs())
            Placed.push_back(item->AsUI()->AnchoredPosition);
    }
    /// Each item's vertical offset from where the layout group placed it.
    [[nodiscard]] std::vector<float> Offsets() const {
        std::vector<float> out;
        for (size_t i = 0; i < List.Childs().size(); ++i)
            out.push_back(List.Childs()[i]->AsUI()->AnchoredPosition.y - Placed[i].y);
        return out;
    }
    /// The screen point at the centre of item `index`, in its placed row and column.
    [[nodiscard]] static Vec2 ItemCentre(int index) {
        return {110.0f * static_cast<float>(index % 4) + 50,
                960 - 5 - kRowPitch * static_cast<float>(index / 4) - 40};
    }
};

/// Offsets of 12 items: `down` for the items from `first` on, 0 before.
std::vector<float> downFrom(size_t first, float down) {
    std::vector<float> out(12, 0.0f);
    for (size_t i = first; i < out.size(); ++i)
        out[i] = -down;
    return out;
}

TEST(VerticalGridListWithDesc, TheLayoutGroupGoesOffATenthOfASecondOfGameTimeAfterTheResize) {
    Demo d;
    GridLayoutGroup& group = *d.Content.GetComponent<GridLayoutGroup>();
    d.Run.Frames(6); // Start, the resize, and 0.083 s
    EXPECT_TRUE(group.Enabled());
    EXPECT_EQ(d.Content.SizeDelta, Vec2(430, 265)); // 3 rows of 4
    d.S.GetClock().SetTimeScale(0);
    d.Run.Frames(30);
    EXPECT_TRUE(group.Enabled()); // game time stands still
    d.S.GetClock().SetTimeScale(1);
    d.Run.Frames(2);
    EXPECT_FALSE(group.Enabled());
    // The group placed the items in rows of four before it went off.
    EXPECT_EQ(d.List.Childs()[5]->AsUI()->AnchoredPosition, Vec2(160, -(5 + kRowPitch + 40)));
}

TEST(VerticalGridListWithDesc, TheDetailNodeOpensBelowTheSelectedRowAndMovesTheRowsAfterIt) {
    struct Case {
        const char* Name;
        std::vector<int> Selections;
        std::optional<float> HeightBeforeLast; // the detail node's height changes before the last selection
        float DescY;
        std::vector<float> Offsets;
    } cases[] = {
        {"first column of the second row", {4}, {}, -2 * kRowPitch, downFrom(8, 60)},
        {"second column", {5}, {}, -2 * kRowPitch, downFrom(8, 60)},
        {"third column", {6}, {}, -2 * kRowPitch, downFrom(8, 60)},
        {"fourth column", {7}, {}, -2 * kRowPitch, downFrom(8, 60)},
        {"the first row", {2}, {}, -kRowPitch, downFrom(4, 60)},
        {"the last row moves nothing", {10}, {}, -3 * kRowPitch, downFrom(12, 60)},
        {"the same item twice", {5, 5}, {}, -2 * kRowPitch, downFrom(8, 60)},
        {"another row undoes the first", {5, 1}, {}, -kRowPitch, downFrom(4, 60)},
        // The move back takes the new height: items 8 to 11 go back up 100 though they went down 60.
        {"a new height", {5, 1}, 100, -kRowPitch, {0, 0, 0, 0, -100, -100, -100, -100, -60, -60, -60, -60}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        Demo d;
        d.Settle();
        for (size_t i = 0; i < k.Selections.size(); ++i) {
            if (k.HeightBeforeLast && i + 1 == k.Selections.size()) d.Desc.SizeDelta.y = *k.HeightBeforeLast;
            d.List.SetDescIndex(k.Selections[i]);
        }
        d.Run.Frames(1); // nothing places them back
        EXPECT_EQ(d.Desc.Parent(), &d.Content);
        EXPECT_EQ(d.Desc.AnchoredPosition, Vec2(0, k.DescY));
        EXPECT_EQ(d.Offsets(), k.Offsets);
        EXPECT_EQ(d.Content.SizeDelta, Vec2(430, 265 + d.Desc.SizeDelta.y));
    }
}

TEST(VerticalGridListWithDesc, TheDetailNodeHangsFromTheContainersTopCentreAndABadIndexChangesNothing) {
    LogCapture log;
    Demo d;
    d.Settle();
    EXPECT_EQ(d.Desc.Pivot, Vec2(0.5f, 1));
    EXPECT_EQ(d.Desc.AnchorMin, Vec2(0.5f, 1));
    EXPECT_EQ(d.Desc.AnchorMax, Vec2(0.5f, 1));
    d.List.SetDescIndex(12);
    d.List.SetDescIndex(-1);
    EXPECT_EQ(d.Offsets(), downFrom(12, 0));
    EXPECT_EQ(d.Content.SizeDelta, Vec2(430, 265));
    EXPECT_EQ(
        log.Texts(LogLevel::Error),
        (std::vector<std::string>{
            "VerticalGridListWithDesc on 'Demo': SetDescIndex: 12 is not the index of a child (it has 12); "
            "nothing opens",
            "VerticalGridListWithDesc on 'Demo': SetDescIndex: -1 is not the index of a child (it has 12); "
            "nothing opens"}));
}

TEST(NewBehaviourScript, ClickingAnItemOpensTheDetailNodeUnderItsRow) {
    Demo d;
    d.Settle();
    ASSERT_EQ(d.List.Childs().size(), static_cast<size_t>(NewBehaviourScript::kItemCount));
    Pointer p{d.S};
    p.Click(Demo::ItemCentre(5));
    EXPECT_EQ(d.Desc.AnchoredPosition, Vec2(0, -2 * kRowPitch));
    EXPECT_EQ(d.Offsets(), downFrom(8, 60));
    EXPECT_EQ(d.Content.SizeDelta, Vec2(430, 325));
    p.Click(Demo::ItemCentre(1));
    EXPECT_EQ(d.Desc.AnchoredPosition, Vec2(0, -kRowPitch));
    EXPECT_EQ(d.Offsets(), downFrom(4, 60));
    // Item 9 has moved down by the detail node: a click where it now is opens the row below the second.
    p.Click(Demo::ItemCentre(9) - Vec2(0, 60));
    EXPECT_EQ(d.Desc.AnchoredPosition, Vec2(0, -3 * kRowPitch));
    EXPECT_EQ(d.Offsets(), downFrom(12, 60));
}

} // namespace
