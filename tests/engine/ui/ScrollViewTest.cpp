#include "engine/ui/ScrollView.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "tests/common/SceneRunner.h"
#include "tests/common/UIFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace ui_fixtures;
using Lines = std::vector<std::string>;

// A 200 x 300 viewport at (100, 100) over a column of ten rows 100 high: 700 pixels to scroll.
constexpr const char* kScroll = R"({
  "name": "Scroll",
  "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [200, 300],
           "anchoredPosition": [100, 100]},
  "components": [
    {"type": "Image", "fields": {"Color": [0, 0, 0, 0]}},
    {"type": "ClipViewport"},
    {"type": "ScrollView", "fields": {"Content": "Content", "Vertical": true, "Horizontal": false,
                                      "Movement": "Elastic", "Elasticity": 0.1, "Inertia": true,
                                      "DecelerationRate": 0.135}}],
  "children": [
    {"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 1000]},
     "components": [{"type": "VerticalLayoutGroup"}]}]
})";
// The content's 1000 less the viewport's 300, at canvas scale 1.
constexpr float kRange = 700;

// Finger is built from S, and S from Run, so the order of these members matters.
struct Scroller {
    SceneRunner Run;
    Scene& S = Run.scene();
    Lines Out;
    SceneObject& Root = CanvasRoot(S);
    ScrollView* View = nullptr;
    UINode* Content = nullptr;
    Pointer Finger{S};

    // The scale is set on both the canvas and its node, before the view is created. If the
    // template gives no view, the constructor returns early and Content stays null, so each test
    // must assert View before it uses the other methods.
    explicit Scroller(float canvasScale = 1) {
        Root.GetComponent<Canvas>()->ScaleFactor = canvasScale;
        Root.GetUINode()->UnitScale = canvasScale;
        SceneObject* made = FromTemplate(S, kScroll, &Root.GetNode());
        View = made ? made->GetComponent<ScrollView>() : nullptr;
        if (!View) return;
        Content = View->Content.Get();
        for (int i = 0; i < 10; ++i) {
            // The rows are left at their default position; the layout group on the content stacks
            // them during the frames below.
            SceneObject& row = S.CreateUIObject("Row" + std::to_string(i), &Content->Owner().GetNode());
            row.GetUINode()->SizeDelta = {200, 100};
            row.AddComponent<Image>();
            row.AddComponent<ClickProbe>(Out);
        }
        Run.Frames(2); // started and laid out
    }
    /// Screen pixels scrolled from the top: how far the content's top is above the viewport's.
    [[nodiscard]] float Offset() const {
        // Compares the upper edges, since y grows upwards and the content hangs from its top. At
        // rest both lie at 400.
        const Rect c = Content->ScreenRect();
        const Rect v = View->GetSceneObject().GetUINode()->ScreenRect();
        return (c.y + c.height) - (v.y + v.height);
    }
    // Read from the current layout, so it follows the scrolling and the canvas scale.
    [[nodiscard]] Vec2 RowCentre(int i) const {
        const Rect r = Content->Owner().GetNode().Children()[static_cast<size_t>(i)]->AsUI()->ScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    /// Runs frames until the content rests (at most `seconds`); false if it never does.
    bool Settle(float seconds = 10) {
        // Steps by the pointer's own frame time, so a test that changes the frame rate glides at
        // that rate too.
        for (float t = 0; t < seconds; t += Finger.Frame) {
            S.Frame(Finger.Frame);
            if (View->Velocity() == Vec2()) return true;
        }
        return false;
    }
};

TEST(ScrollView, DraggingMovesTheContentWithThePointerFromThePressAlongItsAxesOnly) {
    Scroller sc;
    ASSERT_NE(sc.View, nullptr);
    const float rowTop = sc.RowCentre(0).y;
    sc.Finger.Down({200, 150});
    sc.Finger.Move({200, 200});
    sc.Finger.Move({260, 300}); // sideways too: a vertical view ignores it
    EXPECT_TRUE(sc.View->IsDragging());
    // Counted from the press at y 150, not from where the threshold was crossed: 300 - 150.
    EXPECT_NEAR(sc.Offset(), 150, 1e-3f);
    EXPECT_NEAR(sc.RowCentre(0).y, rowTop + 150, 1e-3f);
    // The rows are 200 wide from x 100, so their centre stays at 200 although the pointer went 60
    // pixels sideways.
    EXPECT_NEAR(sc.RowCentre(0).x, 200, 1e-3f);

    // Held still, the measured speed dies away: the release does not fling.
    for (int i = 0; i < 30; ++i)
        sc.Finger.Move({260, 300});
    sc.Finger.Up({260, 300});
    EXPECT_FALSE(sc.View->IsDragging());
    sc.Run.Frames(60);
    EXPECT_NEAR(sc.Offset(), 150, 0.5f);
}

TEST(ScrollView, AFlingGlidesOnSlowsDownAndStopsAtTheSamePlaceAtAnyFrameRate) {
    // 750 pixels a second for a fifth of a second, then let go.
    float first = 0;
    // 60 comes first because its result is the one the other rates are compared with.
    for (const int fps : {60, 120, 30}) {
        Scroller sc;
        ASSERT_NE(sc.View, nullptr);
        sc.Finger.Frame = 1.0f / static_cast<float>(fps);
        // 12, 24 or 6 steps, each time covering 150 pixels in 0.2 seconds.
        const int steps = fps / 5;
        sc.Finger.Down({200, 150});
        for (int i = 1; i <= steps; ++i)
            sc.Finger.Move({200, 150 + 150.0f * static_cast<float>(i) / static_cast<float>(steps)});
        sc.Finger.Up({200, 300});
        const std::string at = "at " + std::to_string(fps) + " fps";
        EXPECT_NEAR(sc.Offset(), 150, 1e-3f) << at;
        EXPECT_NEAR(sc.View->Velocity().y, 750, 15) << at;
        // The speed falls to a 0.135th each second, so the glide covers (v - v_end) / ln(1 / 0.135); it ends
        // at 5 pixels a second.
        const float expected = 150 + (sc.View->Velocity().y - 5) / std::log(1 / 0.135f);
        sc.Run.RunFor(0.1f);
        EXPECT_GT(sc.Offset(), 200) << at << ": it glides on after the release";
        ASSERT_TRUE(sc.Settle()) << at << ": the glide never ends";
        EXPECT_NEAR(sc.Offset(), expected, 1) << at;
        if (fps == 60) first = sc.Offset();
        EXPECT_NEAR(sc.Offset(), first, 1) << at << " against 60 fps";
        const float rest = sc.Offset();
        sc.Run.Frames(30);
        // Compared exactly: once at rest, the content must not creep at all.
        EXPECT_EQ(sc.Offset(), rest) << at;
    }
}

TEST(ScrollView, ATouchStopsAGlide) {
    Scroller sc;
    ASSERT_NE(sc.View, nullptr);
    sc.Finger.DragTo({200, 150}, {200, 300}, 8);
    sc.Run.Frames(3);
    // Makes sure that there is a glide to stop; otherwise the checks below would prove nothing.
    ASSERT_NE(sc.View->Velocity(), Vec2());
    sc.Finger.Down({200, 300});
    // Taken right after the press, before the held frames, so any drift during them shows up.
    const float held = sc.Offset();
    for (int i = 0; i < 10; ++i)
        sc.Finger.Move({200, 300});
    EXPECT_EQ(sc.Offset(), held);
    EXPECT_EQ(sc.View->Velocity(), Vec2());
}

// A pull of 100 pixels past an end moves elastic content by only 30 to 60, clamped content not at
// all and unrestricted content by the full 100. After the release the elastic content returns to
// the end, while the unrestricted stays where it was left.
TEST(ScrollView, PulledPastAnEndTheContentFollowsLessAndSpringsBackOrStopsThere) {
    struct Case {
        const char* Name;
        ScrollView::MovementType Movement;
        // 0 is the top and 1 the bottom, that is 0 or 700 pixels.
        float Start;               // normalised
        float Pull;                // pointer pixels, up is positive
        float ShownLow, ShownHigh; // where the content shows while pulled, pixels
        float Rest;
    } cases[] = {
        {"elastic, past the top", ScrollView::MovementType::Elastic, 0, -100, -60, -30, 0},
        {"elastic, past the bottom", ScrollView::MovementType::Elastic, 1, 100, kRange + 30, kRange + 60,
         kRange},
        {"clamped, past the top", ScrollView::MovementType::Clamped, 0, -100, 0, 0, 0},
        {"clamped, past the bottom", ScrollView::MovementType::Clamped, 1, 100, kRange, kRange, kRange},
        {"unrestricted stays", ScrollView::MovementType::Unrestricted, 0, -100, -100, -100, -100},
    };
    for (const Case& c : cases) {
        Scroller sc;
        ASSERT_NE(sc.View, nullptr);
        sc.View->Movement = c.Movement;
        // Without inertia no glide follows the release, so any later movement is the spring's.
        sc.View->Inertia = false;
        sc.View->SetNormalizedPosition({0, c.Start});
        sc.Finger.Down({200, 250});
        // Half the pull first, then the rest, so the drag goes on past the step that started it.
        sc.Finger.Move({200, 250 + c.Pull / 2});
        sc.Finger.Move({200, 250 + c.Pull});
        EXPECT_GE(sc.Offset(), c.ShownLow - 1e-3f) << c.Name;
        EXPECT_LE(sc.Offset(), c.ShownHigh + 1e-3f) << c.Name;
        sc.Finger.Up({200, 250 + c.Pull});
        // Long enough for the spring to finish, given the template's elasticity of 0.1.
        sc.Run.RunFor(1);
        EXPECT_NEAR(sc.Offset(), c.Rest, 1e-3f) << c.Name;
        EXPECT_EQ(sc.View->Velocity(), Vec2()) << c.Name;
    }
}

TEST(ScrollView, ADragThatStartsFromAPulledEndPicksTheContentUpWhereItShows) {
    Scroller sc;
    ASSERT_NE(sc.View, nullptr);
    sc.Finger.Down({200, 250});
    // 100 pixels down from the top, which the resistance shortens.
    sc.Finger.Move({200, 150});
    sc.Finger.Up({200, 150});
    sc.Run.Frames(2);           // springing back
    sc.View->Elasticity = 1000; // so slowly that it stands still for the rest of the test
    const float shown = sc.Offset();
    // The content must still be clearly past the end, or the new drag would start from an ordinary
    // position.
    ASSERT_LT(shown, -5);
    sc.Finger.Down({200, 250});
    sc.Finger.Move({200, 255}); // under the threshold: no drag yet
    sc.Finger.Move({200, 262});
    // The content moved on by the pointer's 12 pixels less the end's resistance, never jumped.
    EXPECT_GT(sc.Offset(), shown);
    // Picking up from the unresisted pull, or from the end itself, would move the content by more
    // than the pointer went.
    EXPECT_LT(sc.Offset(), shown + 12);
}

// At scale 1 a slip of 6 pixels is still a tap and 30 is a drag. At scale 2 even 15 pixels keep
// the click, and 25 lose it.
TEST(ScrollView, ATapClicksTheRowUnderItAndADragPastTheCanvasScaledThresholdDoesNot) {
    struct Case {
        const char* Name;
        float CanvasScale;
        float Move; // pixels between the press and the release
        bool Clicks;
    } cases[] = {
        {"a tap", 1, 0, true},
        {"a short slip", 1, 6, true},
        {"a drag", 1, 30, false},
        {"a slip under the scaled threshold", 2, 15, true},
        {"a drag past the scaled threshold", 2, 25, false},
    };
    for (const Case& c : cases) {
        Scroller sc(c.CanvasScale);
        ASSERT_NE(sc.View, nullptr);
        const Vec2 row = sc.RowCentre(1);
        sc.Finger.Down(row);
        sc.Finger.Move(row + Vec2(0, c.Move));
        sc.Finger.Up(row + Vec2(0, c.Move));
        EXPECT_EQ(sc.Out, c.Clicks ? Lines{"Row1:click"} : Lines{}) << c.Name;
        // A slip below the threshold does not move the content. Past it, the whole distance
        // counts, including the part before the threshold was reached.
        EXPECT_NEAR(sc.Offset(), c.Clicks ? 0 : c.Move, 1e-3f) << c.Name;
    }
}

// With 700 pixels to scroll, 0.5 gives 350. Values outside 0 to 1 end at the nearer end. Content
// 200 high fits into the viewport's 300, so there is no range to divide by and the position reads
// 0.
TEST(ScrollView, ANormalisedPositionIsSetAtOnceClampedAndReadBack) {
    struct Case {
        const char* Name;
        float ContentHeight;
        float Set;
        float Read;
        float Offset; // pixels
    } cases[] = {
        {"the middle", 1000, 0.5f, 0.5f, 350},
        {"the end", 1000, 1, 1, kRange},
        {"past the end", 1000, 1.5f, 1, kRange},
        {"before the start", 1000, -1, 0, 0},
        {"content that fits stays at the start", 200, 0.7f, 0, 0},
    };
    for (const Case& c : cases) {
        Scroller sc;
        ASSERT_NE(sc.View, nullptr);
        // Changed after the setup frames, and no frame runs before the position is set and read,
        // so both must use the new height.
        sc.Content->SizeDelta.y = c.ContentHeight;
        sc.View->SetNormalizedPosition({0.3f, c.Set});
        EXPECT_NEAR(sc.View->NormalizedPosition().y, c.Read, 1e-5f) << c.Name;
        EXPECT_EQ(sc.View->NormalizedPosition().x, 0) << c.Name << ": no room sideways";
        const Rect content = sc.Content->ScreenRect();
        // 400 is the viewport's upper edge.
        EXPECT_NEAR(content.y + content.height, 400 + c.Offset, 1e-3f) << c.Name;
        sc.Run.Frames(30);
        EXPECT_NEAR(sc.View->NormalizedPosition().y, c.Read, 1e-5f) << c.Name << ": it stays";
    }
}

TEST(ScrollView, ADraggedListsRowsAreWhereAFullPlacementPutsThemEveryFrame) {
    // A scaled canvas, a scaled panel around the view, and a row that grows mid-drag: each frame moves the
    // content, and the rows' kept placements must follow every change above and beside them.
    Scroller sc(1.5f);
    ASSERT_NE(sc.View, nullptr);
    sc.View->GetSceneObject().GetNode().SetLocalScale({0.8f, 0.8f, 1});
    sc.Run.Frames(1);
    const Rect view = sc.View->GetSceneObject().GetUINode()->ScreenRect();
    const Vec2 start(view.x + view.width / 2, view.y + 20);
    sc.Finger.Down(start);
    int visible = 0;
    for (int frame = 1; frame <= 40; ++frame) {
        if (frame == 20) sc.Content->Owner().GetNode().Child(1).AsUI()->SizeDelta.y = 160;
        sc.Finger.Move(start + Vec2(0, 7.0f * static_cast<float>(frame)));
        for (Node* row : sc.Content->Owner().GetNode().Children()) {
            const Rect r = row->AsUI()->ScreenRect();
            if (r.y > view.y + view.height || r.y + r.height < view.y) continue;
            ++visible;
            const Rect full = FullPlacement(*row->AsUI());
            EXPECT_NEAR(r.x, full.x, 1e-3f) << row->Name() << " frame " << frame;
            EXPECT_NEAR(r.y, full.y, 1e-3f) << row->Name() << " frame " << frame;
            EXPECT_NEAR(r.width, full.width, 1e-3f) << row->Name() << " frame " << frame;
            EXPECT_NEAR(r.height, full.height, 1e-3f) << row->Name() << " frame " << frame;
        }
    }
    EXPECT_GT(visible, 40 * 2) << "rows were seen in the viewport";
    EXPECT_GT(sc.Offset(), 100) << "the content moved";
    sc.Finger.Up(start);
}

TEST(ScrollView, ARowOutOfViewIsWhereAFullPlacementPutsItWhenReadThereAndWhenScrolledBack) {
    // Nothing draws or hit-tests a row outside the viewport, so nothing places it in those frames; game code
    // reading it there, and the canvas once it is back, must still find it where it belongs.
    Scroller sc;
    ASSERT_NE(sc.View, nullptr);
    const std::vector<Node*> rows = sc.Content->Owner().GetNode().Children();
    const auto expectPlaced = [&](const char* when) {
        for (const Node* row : rows) {
            const Rect r = row->AsUI()->ScreenRect();
            const Rect full = FullPlacement(*row->AsUI());
            EXPECT_NEAR(r.x, full.x, 1e-3f) << row->Name() << " " << when;
            EXPECT_NEAR(r.y, full.y, 1e-3f) << row->Name() << " " << when;
            EXPECT_NEAR(r.width, full.width, 1e-3f) << row->Name() << " " << when;
            EXPECT_NEAR(r.height, full.height, 1e-3f) << row->Name() << " " << when;
        }
    };
    sc.View->SetNormalizedPosition({0, 1});
    sc.Run.Frames(3);
    // Read off-screen: row 0's top is the content's, 700 above the viewport's.
    EXPECT_EQ(rows[0]->AsUI()->ScreenRect(), (Rect{100, 1000, 200, 100}));
    rows[2]->AsUI()->SizeDelta.y = 150; // off-screen too: the rows below it move down
    sc.Run.Frames(2);
    expectPlaced("at the end");
    EXPECT_EQ(rows[9]->AsUI()->ScreenRect(), (Rect{100, 50, 200, 100}));
    sc.Finger.Tap({200, 120}); // row 9 shows from 100 up
    sc.View->SetNormalizedPosition({0, 0});
    sc.Run.Frames(2);
    sc.Finger.Tap({200, 380});
    EXPECT_EQ(sc.Out, (Lines{"Row9:click", "Row0:click"}));
    EXPECT_EQ(rows[0]->AsUI()->ScreenRect(), (Rect{100, 300, 200, 100}));
    expectPlaced("scrolled back");
}

TEST(ScrollView, WithoutContentItSaysSoAndDoesNothing) {
    SceneRunner run;
    Scene& s = run.scene();
    // Starts capturing before the view exists, so a message from any later stage is caught.
    LogCapture log;
    SceneObject& view = RectAt(s, "View", CanvasRoot(s).GetNode(), 0, 0, 100, 100);
    view.AddComponent<Image>();
    ScrollView& scroll = view.AddComponent<ScrollView>();
    Pointer finger{s};
    finger.DragTo({50, 20}, {50, 80});
    run.Frames(5);
    EXPECT_EQ(scroll.NormalizedPosition(), Vec2());
    // One line in total after a drag and five frames: the message is not repeated each frame.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].Text, "ScrollView on 'View': Content is not set; nothing scrolls");
}

} // namespace
