/*
 * Checks two item carousels by stepping frames and reading positions. CircleScroll shifts a row by
 * one item per move and keeps it endless by taking a child from one end to the other while
 * correcting the row's x, so tests read position, child order and visible item together.
 * CircleScroll2 turns pointer swipes into moves between a first and a last item and never
 * reorders. In both, a request made during a move is refused or ignored, so tests let a move
 * finish before starting the next.
 */
#include "widgets/CircleScroll.h"
#include "widgets/CircleScroll2.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "tests/common/SceneRunner.h"
#include "tests/common/UIFixtures.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>

namespace {

using namespace ui_fixtures;
using Names = std::vector<std::string>;

// ---- CircleScroll ----

/// Five items 200 wide, "0" to "4", in the row of a carousel one item wide; the row starts at its left edge.
struct Endless {
    // The row is anchored and pivoted at its left edge, so x 0 puts the first child in the window
    // and x -200 the second. Five items of 200 make the row 1000 wide.
    Endless() {
        std::string items;
        for (int i = 0; i < 5; ++i)
            items +=
                fmt::format(R"({}{{"name": "{}", "rect": {{"sizeDelta": [200, 100]}}}})", i ? ", " : "", i);
        Scene& s = run.scene();
        SceneObject* root =
            FromTemplate(s,
                         fmt::format(R"({{"name": "Carousel", "rect": {{"sizeDelta": [200, 100]}},
  "components": [{{"type": "CircleScroll", "fields": {{"Content": {{"node": "Content", "component": "HorizontalLayoutGroup"}}}}}}],
  "children": [{{"name": "Content", "rect": {{"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5], "sizeDelta": [1000, 100]}},
    "components": [{{"type": "HorizontalLayoutGroup"}}], "children": [{}]}}]}})",
                                     items),
                         &CanvasRoot(s).GetNode());
        scroll = root->GetComponent<CircleScroll>();
        content = root->GetNode().Find("Content")->AsUI();
    }
    [[nodiscard]] float x() const { return content->AnchoredPosition.x; }
    /// The item the layout group has placed in the carousel's window.
    [[nodiscard]] std::string shown() const {
        // Compares screen positions, so it depends on the layout having run since the last
        // reorder. The small tolerance absorbs rounding, and during a move no child lines up,
        // which gives "none".
        const float left = content->Parent()->AsUI()->ScreenRect().x;
        for (Node* child : content->Children())
            if (std::abs(child->AsUI()->ScreenRect().x - left) < 0.01f) return child->Name();
        return "none";
    }
    [[nodiscard]] std::string order() const {
        std::string out;
        for (Node* child : content->Children())
            out += child->Name();
        return out;
    }

    SceneRunner run;
    CircleScroll* scroll = nullptr;
    UINode* content = nullptr;
};

TEST(CircleScroll, AMoveCoversExactlyOneItemWithTheRemainderInItsLastFrame) {
    struct Case {
        const char* what;
        float speed, frame;
        bool next;
        std::vector<float> xs; // the container's x after each frame of the move
    };
    // At speed 1500 a frame of 1/16 s covers 93.75. Going next from -200 gives -293.75 and -387.5,
    // and the last frame adds only the 12.5 still missing to reach -400. Going back, the second
    // frame reaches -12.5, where the wrap takes off 200 to give -212.5, and the remaining 12.5
    // ends at -200. A 0.25 s frame would cover 375 and is cut to one item; speed 0 jumps the whole
    // item at once.
    const Case cases[] = {
        {"next", 1500, 1.0f / 16, true, {-293.75f, -387.5f, -400}},
        {"previous", 1500, 1.0f / 16, false, {-106.25f, -212.5f, -200}}, // wrapped on the way
        {"a frame longer than the move", 1500, 0.25f, true, {-400}},
        {"no speed", 0, 1.0f / 16, true, {-400}},
    };
    for (const Case& c : cases) {
        Endless e;
        e.scroll->Speed = c.speed;
        // This frame moves child 4 to the front and x from 0 to -200, so item 0 stays in view and
        // there is now an item on either side of it.
        e.run.Frames(1, c.frame); // the first wrap: the last item to the front
        EXPECT_EQ(e.x(), -200);
        EXPECT_EQ(e.order(), "40123");
        EXPECT_EQ(e.shown(), "0");
        EXPECT_TRUE(c.next ? e.scroll->ToNext() : e.scroll->ToPre());
        for (float x : c.xs) {
            e.run.Frames(1, c.frame);
            EXPECT_FLOAT_EQ(e.x(), x) << c.what;
        }
        EXPECT_FALSE(e.scroll->IsMoving()) << c.what;
        // One more frame shows that the position holds once the move is over. After a step back
        // the order is 34012, and x -200 shows its second child, 4.
        e.run.Frames(1, c.frame);
        EXPECT_EQ(e.x(), c.next ? -400 : -200) << c.what;
        EXPECT_EQ(e.order(), c.next ? "40123" : "34012") << c.what;
        EXPECT_EQ(e.shown(), c.next ? "1" : "4") << c.what;
    }
}

TEST(CircleScroll, AMoveRefusesAnotherUntilItEnds) {
    Endless e;
    e.run.Frames(1, 1.0f / 16);
    ASSERT_TRUE(e.scroll->ToNext());
    e.run.Frames(1, 1.0f / 16);
    EXPECT_FALSE(e.scroll->ToNext());
    EXPECT_FALSE(e.scroll->ToPre());
    // These two frames finish the move begun above, and only then is a new one accepted.
    e.run.Frames(2, 1.0f / 16);
    EXPECT_EQ(e.x(), -400);
    EXPECT_TRUE(e.scroll->ToPre());
}

TEST(CircleScroll, TheWrapKeepsTheRowEndlessOneChildAFrame) {
    Endless e;
    e.scroll->Speed = 0; // a move a frame
    e.run.Frames(1);
    // Each pass moves the row by 200, from -200 down to -1000. At -1000 the window lies beyond the
    // row's end until the next frame takes child 4 from the front to the back and adds 200.
    for (int i = 0; i < 4; ++i) {
        e.scroll->ToNext();
        e.run.Frames(1);
    }
    EXPECT_EQ(e.x(), -1000); // past the window's left end, -800
    e.run.Frames(1);
    EXPECT_EQ(e.x(), -800);
    EXPECT_EQ(e.order(), "01234");
    e.scroll->SetIndex(2);
    e.run.Frames(1);
    EXPECT_EQ(e.x(), 200); // back in by one item a frame
    e.run.Frames(2);
    EXPECT_EQ(e.x(), -200);
    // Three frames bring three children from the back to the front, one each: 01234 becomes 40123,
    // 34012 and then 23401.
    EXPECT_EQ(e.order(), "23401");
}

TEST(CircleScroll, WithoutItemsItRefusesToMove) {
    SceneRunner run;
    Scene& s = run.scene();
    SceneObject* root = FromTemplate(
        s,
        R"({"name": "Carousel", "components": [{"type": "CircleScroll", "fields": {"Content": {"node": "Content", "component": "HorizontalLayoutGroup"}}}],
                         "rect": {},
                         "children": [{"name": "Content", "rect": {}, "components": [{"type": "HorizontalLayoutGroup"}], "children": [{"name": "Off", "active": false, "rect": {}}]}]})",
        &CanvasRoot(s).GetNode());
    auto& scroll = *root->GetComponent<CircleScroll>();
    // The only child is inactive and does not count as an item. The row also stays at 0 during the
    // frames below, so no wrap takes place either.
    EXPECT_FALSE(scroll.ToNext());
    run.Frames(3);
    EXPECT_EQ(root->GetNode().Find("Content")->AsUI()->AnchoredPosition.x, 0);
}

// ---- CircleScroll2 ----

/// Five items 200 wide on a carousel at the bottom left of the screen, 1000 x 200, that takes the hits.
struct Swiped {
    // The pointer needs the scene, so run has to be declared before it. The same frame time drives
    // the drag and, through settle, the move.
    explicit Swiped(float frame = 1.0f / 60) : pointer{run.scene(), frame} {
        Scene& s = run.scene();
        SceneObject& root = RectAt(s, "Carousel", CanvasRoot(s).GetNode(), 0, 0, 1000, 200);
        root.AddComponent<Image>();
        for (int i = 0; i < 5; ++i)
            RectAt(s, std::to_string(i), root.GetNode(), 200.0f * static_cast<float>(i), 0, 200, 200);
        scroll = &root.AddComponent<CircleScroll2>();
        own = root.GetUINode();
    }
    /// Presses at x 150 (on the carousel at every index) and releases `dx` pixels to the right, a few frames
    /// on.
    void swipe(float dx) { pointer.DragTo({150, 100}, {150 + dx, 100}, 3); }
    // The limit of 600 frames makes a move that never ends show up as a failed check instead of a
    // hang.
    void settle() {
        for (int i = 0; i < 600 && scroll->IsMoving(); ++i)
            run.Frames(1, pointer.Frame);
    }

    LogCapture log;
    SceneRunner run;
    Pointer pointer;
    CircleScroll2* scroll = nullptr;
    UINode* own = nullptr;
};

TEST(CircleScroll2, ASwipeLongerThanOffsetMovesOneItemWithinTheEnds) {
    struct Case {
        const char* what;
        int startIndex;
        float dx;
        int index;
        Names log;
    };
    // The threshold is 2 pixels and has to be exceeded: -2 does nothing, -3 moves on. A long left
    // swipe logs the current index and the last one, even at the end where it cannot move, while a
    // right swipe logs nothing.
    const Case cases[] = {
        {"left by offset", 0, -2, 0, {}},
        {"left by offset + 1", 0, -3, 1, {"0", "4"}},
        {"right by offset", 1, 2, 1, {}},
        {"right by offset + 1", 1, 3, 0, {}},
        {"right at the first", 0, 100, 0, {}},
        {"left at the last", 4, -100, 4, {"4", "4"}},
        {"a tap", 2, 0, 2, {}},
    };
    for (const Case& c : cases) {
        Swiped w;
        // The start index is reached by real swipes, each settled first because a swipe during a
        // move is lost. They log too, hence the Clear below.
        for (int i = 0; i < c.startIndex; ++i) {
            w.swipe(-50);
            w.settle();
        }
        ASSERT_EQ(w.scroll->Index(), c.startIndex) << c.what;
        w.log.Clear();
        w.swipe(c.dx);
        w.settle();
        EXPECT_EQ(w.scroll->Index(), c.index) << c.what;
        EXPECT_EQ(w.own->AnchoredPosition, Vec2(-200.0f * static_cast<float>(c.index), 0)) << c.what;
        EXPECT_EQ(w.log.Texts(LogLevel::Info), c.log) << c.what;
    }
}

TEST(CircleScroll2, AMoveEndsExactlyOnTheItemWhateverTheFrameTimes) {
    // None of these frame times needs to divide the move evenly. The position is compared exactly,
    // so the landing must set the target and not merely come close.
    for (float frame : {1.0f / 60, 0.1f, 0.37f, 1.0f / 7}) {
        Swiped w(frame);
        w.own->AnchoredPosition.y = 13; // set to 0 by the landing
        w.swipe(-50);
        w.settle();
        EXPECT_EQ(w.own->AnchoredPosition, Vec2(-200, 0)) << "frame " << frame;
    }
}

TEST(CircleScroll2, ASwipeWhileMovingIsIgnored) {
    Swiped w;
    w.swipe(-50);
    // The drag runs frames of its own, so this makes sure the move is still under way when the
    // next swipes begin.
    ASSERT_TRUE(w.scroll->IsMoving());
    w.swipe(-50);
    w.swipe(50);
    w.settle();
    EXPECT_EQ(w.scroll->Index(), 1);
    EXPECT_EQ(w.own->AnchoredPosition, Vec2(-200, 0));
}

} // namespace
