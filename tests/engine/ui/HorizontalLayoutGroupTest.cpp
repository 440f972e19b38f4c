/*
 * Checks that a horizontal layout puts its active children side by side as one block, aligned
 * within the group, without resizing the group.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "tests/common/SceneRunner.h"
#include "tests/common/UIFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace ui_fixtures;

TEST(HorizontalLayoutGroup, PlacesActiveChildrenLeftToRightByAlignmentSpacingAndPadding) {
    struct Case {
        TextAnchor Alignment;
        float Padding;    // left and top
        // The block is 20 + 5 + 40 = 65 wide. Centred in 300 it starts at 100 + 117.5 = 217.5, and
        // the short child follows 25 further on. Each child is aligned vertically by its own
        // height, hence y 200 and 225.
        Rect Tall, Short; // a 20 x 100 child left of a 40 x 50 one, spacing 5, a hidden one between
    } cases[] = {
        {TextAnchor::UpperLeft, 10, {110, 290, 20, 100}, {135, 340, 40, 50}},
        {TextAnchor::MiddleCenter, 0, {217.5f, 200, 20, 100}, {242.5f, 225, 40, 50}},
        {TextAnchor::LowerRight, 0, {335, 100, 20, 100}, {360, 100, 40, 50}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.Alignment));
        SceneRunner run;
        Scene& s = run.scene();
        SceneObject& group = RectAt(s, "Group", CanvasRoot(s).GetNode(), 100, 100, 300, 300);
        auto& layout = group.AddComponent<HorizontalLayoutGroup>();
        layout.ChildAlignment = k.Alignment;
        layout.Spacing = 5;
        layout.PaddingLeft = layout.PaddingTop = k.Padding;
        UINode& tall = *RectAt(s, "Tall", group.GetNode(), 0, 0, 20, 100).GetUINode();
        // Placed between the two so that any width or spacing counted for it would push the short
        // child right.
        RectAt(s, "Hidden", group.GetNode(), 0, 0, 70, 70).SetActive(false);
        UINode& low = *RectAt(s, "Short", group.GetNode(), 0, 0, 40, 50).GetUINode();
        run.Frames(1);
        EXPECT_EQ(tall.ScreenRect(), k.Tall);
        EXPECT_EQ(low.ScreenRect(), k.Short);
        EXPECT_EQ(group.GetUINode()->SizeDelta, Vec2(300, 300));
    }
}

} // namespace
