/*
 * Checks what a canvas draws, and which row a click reaches, against placements worked out from
 * scratch with FullPlacement. A scrolling list is built and given a first frame, then one change
 * is made to it, and the recorded draws and clicks must match what the list computes from its
 * current nodes. In one test the change lands between frames, in another a click handler makes it
 * inside a frame. The last test drops the list and checks draw order across several canvases.
 * Colours serve as identities: the backend records each item's colour, and its red channel names
 * the image.
 */
#include "engine/ui/CanvasWalk.h"

#include "engine/render/SceneRenderer.h"
#include "engine/ui/ClipViewport.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIClipping.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/common/RecordingBackend.h"
#include "tests/common/SceneRunner.h"
#include "tests/common/UIFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace ui_fixtures;
using Lines = std::vector<std::string>;

// x, y, width, height with y growing upwards, so the top edge is at 400. With the content
// unscrolled, row i has its top at 400 - 32 * i, and a positive AnchoredPosition.y on the content
// lifts the rows by that much.
constexpr Rect kView{100, 100, 200, 300};

/// Forty rows 30 high and 2 apart in a column under a 200 x 300 viewport at (100, 100); each row's image is
/// told apart by its red channel, and its clicks are journalled.
struct List {
    // The initialisers below use the members above them (S needs Run, View needs S, Content needs
    // ContentObject), so the order of declaration must stay.
    SceneRunner Run;
    Scene& S = Run.scene();
    std::shared_ptr<RecordingBackend> Device = std::make_shared<RecordingBackend>();
    Lines Clicks;
    SceneObject& View =
        RectAt(S, "View", CanvasRoot(S).GetNode(), kView.x, kView.y, kView.width, kView.height);
    SceneObject& ContentObject = S.CreateUIObject("Content", &View.GetNode());
    UINode& Content = *ContentObject.GetUINode();
    VerticalLayoutGroup& Column = ContentObject.AddComponent<VerticalLayoutGroup>();
    std::vector<UINode*> Rows;

    List() {
        S.Service<SceneRenderer>().SetBackend(Device);
        View.AddComponent<ClipViewport>();
        // Hung from the viewport's top edge and stretched across it: a SizeDelta.x of 0 means the
        // full 200 of width. The height of 1280 is 40 steps of 32, set by hand, so it does not
        // follow when a test changes a row or the spacing.
        Content.AnchorMin = {0, 1};
        Content.AnchorMax = {1, 1};
        Content.Pivot = {0.5f, 1};
        Content.SizeDelta = {0, 1280};
        Column.Spacing = 2;
        for (int i = 0; i < 40; ++i) {
            SceneObject& row = S.CreateUIObject("Row" + std::to_string(i), &ContentObject.GetNode());
            row.GetUINode()->SizeDelta = {200, 30};
            // Reds run from 0.01 to 0.40, a different one for each row.
            row.AddComponent<Image>().Color = {static_cast<float>(i + 1) / 100.0f, 0, 0, 1};
            row.AddComponent<ClickProbe>(Clicks);
            Rows.push_back(row.GetUINode());
        }
    }
    [[nodiscard]] bool Clipped() const { return View.GetComponent<ClipViewport>()->IsActiveAndEnabled(); }
    /// The red channels of the rows a placement from scratch puts (at least in part) in the viewport, in
    /// hierarchy order.
    [[nodiscard]] std::vector<float> Shown() const {
        std::vector<float> ids;
        // Walks the content's children instead of Rows, so rows added, destroyed or reordered by a
        // change are counted as they now stand.
        for (const Node* row : ContentObject.GetNode().Children())
            if (row->Owner().ActiveInHierarchy() &&
                (!Clipped() || !UIClipping::Outside(FullPlacement(*row->AsUI()), kView)))
                ids.push_back(row->Owner().GetComponent<Image>()->Color.r);
        return ids;
    }
    /// The clicks a tap at `p` should give: the last row under it, by a placement from scratch.
    [[nodiscard]] Lines Under(Vec2 p) const {
        Lines hit;
        if (Clipped() && !kView.Contains(p)) return hit;
        for (const Node* row : ContentObject.GetNode().Children())
            if (row->Owner().ActiveInHierarchy() && FullPlacement(*row->AsUI()).Contains(p))
                hit = {row->Owner().Name() + ":click"};
        return hit;
    }
    std::vector<float> Drawn() {
        // Drops the draws of earlier frames, so the ids come from the single frame run next.
        Device->Clear();
        Run.Frames(1);
        return Device->DrawnIds();
    }
};

TEST(CanvasWalk, AListInAViewportDrawsAndHitsTheRowsAFullPlacementShowsAfterEachKindOfChange) {
    // Each change comes after a frame has placed the column, so what the column knows of its rows is stale.
    struct Case {
        const char* Name;
        std::function<void(List&)> Change;
    } cases[] = {
        {"at the top", [](List&) {}},
        {"scrolled part of a row", [](List& l) { l.Content.AnchoredPosition.y = 37.5f; }},
        // Row 3's bottom on the viewport's top edge: touching is not outside.
        {"a row touching the top edge", [](List& l) { l.Content.AnchoredPosition.y = 3 * 32 + 30; }},
        {"at the end", [](List& l) { l.Content.AnchoredPosition.y = 1280 - 300; }},
        {"past every row", [](List& l) { l.Content.AnchoredPosition.y = 2000; }},
        {"sideways out of the viewport", [](List& l) { l.Content.AnchoredPosition.x = 250; }},
        {"a row above the viewport grows",
         [](List& l) {
             // Row 2 then spans 506 to 536, and 456 to 536 once grown: still above the viewport,
             // yet each row after it shifts down by 50.
             l.Content.AnchoredPosition.y = 200;
             l.Rows[2]->SizeDelta.y = 80;
         }},
        {"a row in the viewport is hidden",
         [](List& l) {
             // Row 11 spans 318 to 348 here, well inside the viewport; with it gone the rows after
             // it close up by 32.
             l.Content.AnchoredPosition.y = 300;
             l.Rows[11]->Owner().SetActive(false);
         }},
        {"a row from the end moves to the top",
         [](List& l) {
             // The moved row itself lands above the viewport, at 470 to 500. What shows is the
             // effect on the others, each pushed down one step of 32.
             l.Content.AnchoredPosition.y = 100;
             l.Rows[39]->SetSiblingIndex(0);
         }},
        {"the spacing widens",
         [](List& l) {
             l.Content.AnchoredPosition.y = 400;
             // The step grows from 32 to 42, so the first row reaching into the viewport changes
             // from row 12 (bottom at 386) to row 9 (bottom at 392).
             l.Column.Spacing = 12;
         }},
        {"the viewport's clip is turned off",
         [](List& l) {
             // Without the clip all forty rows must be drawn, and the tap at y = 420, above the
             // viewport, must now reach row 11, which spans 418 to 448.
             l.Content.AnchoredPosition.y = 400;
             l.View.GetComponent<ClipViewport>()->SetEnabled(false);
         }},
    };
    for (const Case& c : cases) {
        // A new list for each case, so no change carries over into the next.
        List l;
        l.Run.Frames(1);
        c.Change(l);
        const std::vector<float> drawn = l.Drawn();
        EXPECT_EQ(drawn, l.Shown()) << c.Name;
        // Near the bottom edge, in the middle towards the right, half a pixel under the top edge,
        // and 20 above it, where a clipped list must give no click.
        for (const Vec2 p : {Vec2(150, 110), Vec2(290, 250), Vec2(150, 399.5f), Vec2(150, 420)}) {
            l.Clicks.clear();
            const Lines expected = l.Under(p);
            Pointer{l.S}.Tap(p);
            EXPECT_EQ(l.Clicks, expected) << c.Name << " at " << p.x << ", " << p.y;
        }
    }
}

/// Runs a change when clicked: between the layout and the drawing of a frame.
class ChangeOnClick : public Component, public IPointerClickHandler {
public:
    explicit ChangeOnClick(std::function<void()> change) : mChange(std::move(change)) {}
    void OnPointerClick(PointerEventData&) override { mChange(); }

private:
    std::function<void()> mChange;
};

TEST(CanvasWalk, AChangeMadeByAPointerHandlerIsDrawnInThatFrame) {
    // The column placed its rows earlier in the frame; what it knows of them no longer holds.
    struct Case {
        const char* Name;
        std::function<void(List&)> Change;
    } cases[] = {
        {"a row added in the viewport",
         [](List& l) {
             SceneObject& added = l.S.CreateUIObject("Added", &l.ContentObject.GetNode());
             UINode& n = *added.GetUINode();
             n.AnchorMin = n.AnchorMax = {0, 1};
             // Measured from the content's top left corner at (100, 400), this puts the pivot at
             // (200, 350), inside the viewport.
             n.AnchoredPosition = {100, -50};
             n.SizeDelta = {200, 30};
             added.AddComponent<Image>().Color = {0.99f, 0, 0, 1};
         }},
        {"a row in the viewport destroyed at once",
         [](List& l) { l.S.DestroyImmediate(l.Rows[3]->Owner()); }},
        {"a row from below moved first", [](List& l) { l.Rows[30]->SetSiblingIndex(0); }},
    };
    for (const Case& c : cases) {
        List l;
        l.Run.Frames(1);
        // Added after the first frame, on the row that spans 370 to 400 and so lies under the tap
        // at y = 390. The captured references stay valid because the tap happens within this pass
        // of the loop.
        l.Rows[0]->Owner().AddComponent<ChangeOnClick>([&l, &c] { c.Change(l); });
        l.Device->Draws.clear();
        Pointer{l.S}.Tap({150, 390});
        std::vector<float> drawn;
        for (const auto& draw : l.Device->Draws)
            for (const DrawItem& item : draw.Items)
                drawn.push_back(item.Color.r);
        // Compares order and count as well as colours, so a row left out, drawn twice or drawn in
        // its old turn fails.
        EXPECT_EQ(drawn, l.Shown()) << c.Name;
    }
}

TEST(CanvasWalk, OverlappingCanvasesDrawByOrderThenHierarchyAndANestedDisabledCanvasHidesOnlyItsOwn) {
    SceneRunner run;
    Scene& s = run.scene();
    auto device = std::make_shared<RecordingBackend>();
    s.Service<SceneRenderer>().SetBackend(device);
    const auto image = [&](Node& parent, float id) {
        RectAt(s, "I", parent, 10, 10, 20, 20).AddComponent<Image>().Color = {id, 0, 0, 1};
    };
    // Made before the back canvas although it must draw last, so creation order alone cannot give
    // the expected result. The images share one rectangle, so their order matters.
    SceneObject& front = CanvasRoot(s, 5, "Front");
    SceneObject& back = CanvasRoot(s, 0, "Back");
    image(front.GetNode(), 0.1f);
    image(back.GetNode(), 0.2f);
    SceneObject& nested = Stretched(s, "Nested", back.GetNode());
    nested.AddComponent<Canvas>().SetEnabled(false);
    image(nested.GetNode(), 0.3f); // under a disabled canvas: not drawn
    SceneObject& inner = Stretched(s, "Inner", nested.GetNode());
    inner.AddComponent<Canvas>();
    image(inner.GetNode(), 0.4f); // its own enabled canvas draws it, with the root's order
    // Comes after the nested canvases in the hierarchy and must draw after 0.4: the inner canvas
    // keeps its turn among its siblings.
    image(back.GetNode(), 0.5f);
    run.Frames(1);
    std::vector<float> ids;
    for (const auto& draw : device->Draws)
        for (const DrawItem& item : draw.Items)
            ids.push_back(item.Color.r);
    EXPECT_EQ(ids, (std::vector<float>{0.2f, 0.4f, 0.5f, 0.1f}));
}

} // namespace
