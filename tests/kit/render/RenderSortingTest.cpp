/*
 * Checks how an element in a window gets its own place in the drawing order. SetDepth adds the
 * base it is given to the Depth field and puts the sum on the element's Canvas, which it adds if
 * there is none and switches to override the parent's order. Each test puts a Canvas on the parent
 * first, so that an inherited order could be told from a set one.
 */
#include "render/RenderSorting.h"

#include "engine/ui/Canvas.h"
#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(RenderSorting, SetDepthGivesTheElementAnOverridingOrderAboveTheBase) {
    struct Case {
        // The last case pins down overflow: INT_MAX + 1 wraps to INT_MIN. The sum may also be
        // negative, as in 7 + -9 = -2.
        int Base, Depth, Order;
    } cases[] = {{10, 5, 15}, {0, 0, 0}, {-3, 1, -2}, {7, -9, -2}, {INT_MAX, 1, INT_MIN}};
    for (const Case& c : cases) {
        SceneRunner run;
        SceneObject& parent = run.scene().CreateUIObject("Window");
        // No case expects 100, so an order inherited from the parent would fail the check.
        parent.AddComponent<Canvas>().SetSortingOrder(100);
        SceneObject& element = run.scene().CreateUIObject("Element", &parent.GetNode());
        RenderSorting& sorting = element.AddComponent<RenderSorting>();
        sorting.Depth = c.Depth;
        ASSERT_EQ(element.GetComponent<Canvas>(), nullptr);

        sorting.SetDepth(c.Base);
        Canvas* canvas = element.GetComponent<Canvas>();
        ASSERT_NE(canvas, nullptr) << "a canvas is added when missing";
        EXPECT_TRUE(canvas->SortingOverride);
        EXPECT_EQ(canvas->SortingOrder(), c.Order) << c.Base << " + " << c.Depth;

        // Again, on the canvas it has now: no second one.
        sorting.SetDepth(c.Base);
        // The two components are the RenderSorting and the one Canvas it added.
        EXPECT_EQ(element.Components().size(), 2u);
        EXPECT_EQ(canvas->SortingOrder(), c.Order);
    }
}

TEST(RenderSorting, AnExistingCanvasIsTurnedToOverride) {
    SceneRunner run;
    SceneObject& parent = run.scene().CreateUIObject("Window");
    parent.AddComponent<Canvas>().SetSortingOrder(40);
    SceneObject& element = run.scene().CreateUIObject("Element", &parent.GetNode());
    Canvas& own = element.AddComponent<Canvas>();
    EXPECT_EQ(own.SortingOrder(), 40) << "inherited while it does not override";
    RenderSorting& sorting = element.AddComponent<RenderSorting>();
    sorting.Depth = 2;
    sorting.SetDepth(3);
    // The existing Canvas is reused, and its order goes from the inherited 40 to 3 + 2 = 5.
    EXPECT_EQ(element.GetComponent<Canvas>(), &own);
    EXPECT_TRUE(own.SortingOverride);
    EXPECT_EQ(own.SortingOrder(), 5);
}

} // namespace
