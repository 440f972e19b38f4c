/*
 * Checks how nested viewports cut down what shows and what can be hit. The UIClipping tests build
 * a small UI tree, call Resolve() and then read the clip of a leaf through ClipOf(), where null
 * means unclipped. The ClipViewport test goes through the event system instead: it raycasts and
 * clicks at points inside and outside a viewport and compares the journal the probes write.
 * Positions count from the lower left, with y growing upwards.
 */
#include "engine/ui/ClipViewport.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIClipping.h"
#include "tests/common/SceneRunner.h"
#include "tests/common/UIFixtures.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace ui_fixtures;
using Lines = std::vector<std::string>;

// Compares within a thousandth of a pixel, since scaling and intersecting are float arithmetic;
// the last argument names the failing case.
void expectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

// In the overlap case the outer viewport covers x 10 to 110 and y 20 to 70. The inner one starts
// at (10 + 80, 20 + 40) = (90, 60) and would reach (140, 90), so 20 x 10 pixels remain.
TEST(UIClipping, AViewportsClipIsItsRectangleWithinTheViewportsAroundItOnTheScaledScreen) {
    struct Case {
        const char* Name;
        float CanvasScale;
        std::optional<Rect> Inner; // a viewport inside the outer one, placed in the outer one's units
        // Two viewports that do not meet still give a clip, with its width held at 0 rather than
        // negative; a null clip would mean that the leaf is not clipped at all.
        Rect Expected;             // the leaf's clip, screen pixels
    } cases[] = {
        {"one viewport", 1, std::nullopt, {10, 20, 100, 50}},
        {"nested wholly inside", 1, Rect{20, 10, 30, 20}, {30, 30, 30, 20}},
        {"nested across the edge: the overlap", 1, Rect{80, 40, 50, 30}, {90, 60, 20, 10}},
        {"nested outside: nothing across", 1, Rect{200, 0, 10, 10}, {210, 20, 0, 10}},
        {"a scaled canvas scales the clip", 2, std::nullopt, {20, 40, 200, 100}},
        {"scaled and nested", 2, Rect{20, 10, 30, 20}, {60, 60, 60, 40}},
    };
    for (const Case& c : cases) {
        SceneRunner run;
        Scene& s = run.scene();
        SceneObject& root = CanvasRoot(s);
        // Scales positions as well as sizes: at 2, the nested viewport at (10 + 20, 20 + 10) units
        // lands at (60, 60) pixels.
        root.GetUINode()->UnitScale = c.CanvasScale;
        SceneObject& outer = RectAt(s, "Outer", root.GetNode(), 10, 20, 100, 50);
        outer.AddComponent<ClipViewport>();
        Node* parent = &outer.GetNode();
        if (c.Inner) {
            SceneObject& inner =
                RectAt(s, "Inner", outer.GetNode(), c.Inner->x, c.Inner->y, c.Inner->width, c.Inner->height);
            inner.AddComponent<ClipViewport>();
            parent = &inner.GetNode();
        }
        Node& leaf = RectAt(s, "Leaf", *parent, 0, 0, 5, 5).GetNode();
        UIClipping& clipping = s.Service<UIClipping>();
        clipping.Resolve();
        const Rect* clip = clipping.ClipOf(leaf);
        // Fatal, because the clip is dereferenced on the next line.
        ASSERT_NE(clip, nullptr) << c.Name;
        expectRect(*clip, c.Expected, c.Name);
        // A viewport does not clip itself, only what lies below it.
        EXPECT_EQ(clipping.ClipOf(outer.GetNode()), nullptr) << c.Name;
    }
}

TEST(UIClipping, DisabledOrInactiveViewportsClipNothing) {
    SceneRunner run;
    Scene& s = run.scene();
    SceneObject& outer = RectAt(s, "Outer", CanvasRoot(s).GetNode(), 10, 20, 100, 50);
    outer.AddComponent<ClipViewport>();
    SceneObject& inner = RectAt(s, "Inner", outer.GetNode(), 0, 0, 30, 20);
    ClipViewport& innerClip = inner.AddComponent<ClipViewport>();
    Node& leaf = RectAt(s, "Leaf", inner.GetNode(), 0, 0, 5, 5).GetNode();
    UIClipping& clipping = s.Service<UIClipping>();

    // While enabled, the inner viewport would narrow the clip to 30 x 20; without it the leaf
    // falls back to the outer one's 100 x 50.
    innerClip.SetEnabled(false);
    clipping.Resolve();
    ASSERT_NE(clipping.ClipOf(leaf), nullptr);
    expectRect(*clipping.ClipOf(leaf), {10, 20, 100, 50}, "the outer viewport's clip");
    // Deactivating the outer object takes everything below it out as well, so no viewport is left
    // and Any() turns false.
    outer.SetActive(false);
    clipping.Resolve();
    EXPECT_EQ(clipping.ClipOf(leaf), nullptr);
    EXPECT_FALSE(clipping.Any());
}

TEST(ClipViewport, APointerOutsideTheViewportNeverReachesItsClippedChildren) {
    SceneRunner run;
    Scene& s = run.scene();
    Lines out;
    Node& root = CanvasRoot(s).GetNode();
    SceneObject& back = Stretched(s, "Back", root);
    back.AddComponent<Image>();
    back.AddComponent<ClickProbe>(out);
    SceneObject& view = RectAt(s, "View", root, 100, 100, 200, 100);
    ClipViewport& clip = view.AddComponent<ClipViewport>();
    // Half of the item hangs below the viewport; its icon lies wholly in that half.
    SceneObject& item = RectAt(s, "Item", view.GetNode(), 0, -50, 200, 100);
    item.AddComponent<Image>();
    item.AddComponent<ClickProbe>(out);
    SceneObject& icon = RectAt(s, "Icon", item.GetNode(), 10, 10, 30, 30);
    icon.AddComponent<Image>();
    icon.AddComponent<ClickProbe>(out);

    // The view spans y 100 to 200 and the item y 50 to 150, so y 125 lies in both while y 75 lies
    // in the item only. The icon covers (110, 60) to (140, 90), which includes the third point.
    const Vec2 shown{150, 125};
    const Vec2 clippedItem{150, 75};
    const Vec2 clippedIcon{120, 75};
    // Lists the objects hit at a point, topmost first.
    auto names = [&](Vec2 p) {
        Lines hit;
        for (Graphic* g : EventSystem::Current().RaycastAll(p))
            hit.push_back(g->GetSceneObject().Name());
        return hit;
    };
    EXPECT_EQ(names(shown), (Lines{"Item", "Back"}));
    EXPECT_EQ(names(clippedIcon), (Lines{"Back"}));

    Pointer pointer{s};
    pointer.Click(shown);
    pointer.Click(clippedItem);
    pointer.Click(clippedIcon);
    // Pressed on the item, released where it is clipped away: no click.
    pointer.Down(shown);
    pointer.Up(clippedItem);
    // Four gestures leave three entries: the clipped points fall through to Back, and the last
    // press ends over another object than it began on.
    EXPECT_EQ(out, (Lines{"Item:click", "Back:click", "Back:click"}));

    out.clear();
    // The same two points now reach the item and its icon, which shows that the viewport alone had
    // kept them away.
    clip.SetEnabled(false);
    pointer.Click(clippedItem);
    pointer.Click(clippedIcon);
    EXPECT_EQ(out, (Lines{"Item:click", "Icon:click"}));
}

} // namespace
