// The shipped ticker and carousel templates at work: their items land in their windows.

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "tests/common/SceneRunner.h"
#include "tests/common/UIFixtures.h"
#include "widgets/AutoScroll.h"
#include "widgets/CircleScroll.h"
#include "widgets/CircleScroll2.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace ui_fixtures;
using Names = std::vector<std::string>;

// Loads one shipped template by its path and instantiates it under the canvas root of a fresh
// scene, so each test works on the real asset and shares no state with the others.
struct Shipped {
    explicit Shipped(const char* path) {
        Scene& s = run.scene();
        root =
            &s.Service<ResourceStore>().Load<ObjectTemplate>(path)->Instantiate(s, &CanvasRoot(s).GetNode());
    }
    // Throws rather than returning null, so a node renamed in the template fails the test with the
    // path it lacks, and the callers can use the result at once.
    Node& at(const std::string& path) const {
        Node* n = root->GetNode().Find(path);
        if (!n) throw std::runtime_error("no " + path);
        return *n;
    }
    Rect rect(const std::string& path) const { return at(path).AsUI()->ScreenRect(); }
    /// Its middle's height on the screen: scaling leaves it.
    float middleY(const std::string& path) const { return rect(path).y + rect(path).height / 2; }
    /// The child of `row` whose left edge is at the left edge of "Viewport".
    std::string inWindow(const std::string& row) const {
        // The tolerance of 0.01 absorbs rounding left by a scroll. The first child that matches
        // wins, and "none" tells a failed comparison that no card is lined up with the window.
        for (Node* child : at(row).Children())
            if (std::abs(child->AsUI()->ScreenRect().x - rect("Viewport").x) < 0.01f) return child->Name();
        return "none";
    }

    // Members are built before the constructor's body runs, so the capture is already listening
    // while the template is instantiated.
    LogCapture log;
    SceneRunner run;
    SceneObject* root = nullptr;
};

TEST(WidgetTemplates, TheTickerFillsItsWindowFromTheTopAndScrollsOneItemOn) {
    Shipped t("Prefabs/Widgets/Ticker");
    auto& scroll = *t.root->GetComponent<AutoScroll>();
    int added = 0;
    auto add = [&] {
        scroll.AddChildWithOutResizeContent(
            t.at("Examples/Item"),
            [](Node& item, const Any& n) {
                // The number arrives in an Any that holds an int, so the cast has to name int
                // exactly or it throws. It goes into the name so that the test can tell the items
                // apart.
                item.Owner().SetName("News" + std::to_string(std::any_cast<int>(n)));
                item.Find("Label")->GetComponent<Text>()->SetText("NEWS");
            },
            ++added);
    };
    // News1 to News4 go in first and one resize follows, because this way of adding leaves the
    // content's size alone.
    for (int i = 0; i < 4; ++i)
        add();
    scroll.ResizeContent();
    // Adding one item at each change keeps the list at four: when News1 has scrolled out, News5 is
    // in.
    scroll.Change = [&](AutoScroll& s) {
        add();
        s.ResizeContent();
    };
    scroll.Play();
    t.run.Frames(1);
    const Rect window = t.rect("Viewport");
    const float rowMiddle = window.y + window.height - 30; // items 60 high, from the window's top
    EXPECT_FLOAT_EQ(t.middleY("Viewport/Content/News1"), rowMiddle);
    // The first step is over at 1.9 s and the next rest would last until 3.4 s, so 2.2 s falls
    // where the list stands still.
    t.run.RunFor(2.2f); // a rest of 1.5 s and a move of 0.4 s
    Names live;
    for (const Handle<Node>& child : scroll.Childs())
        live.push_back(child->Name());
    EXPECT_EQ(live, (Names{"News2", "News3", "News4", "News5"}));
    EXPECT_FLOAT_EQ(t.middleY("Viewport/Content/News2"), rowMiddle);
    EXPECT_TRUE(t.log.Texts(LogLevel::Error).empty());
}

TEST(WidgetTemplates, TheCarouselShowsOneCardAndWrapsAround) {
    Shipped c("Prefabs/Widgets/Carousel");
    auto& scroll = *c.root->GetComponent<CircleScroll>();
    c.run.Frames(1);
    EXPECT_EQ(c.inWindow("Viewport/Content"), "Card0");
    ASSERT_TRUE(scroll.ToNext());
    c.run.RunFor(0.5f);
    EXPECT_EQ(c.inWindow("Viewport/Content"), "Card1");
    // From Card1 the first step back gives Card0, and the second passes the start and lands on
    // Card4.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(scroll.ToPre());
        c.run.RunFor(0.5f);
    }
    EXPECT_EQ(c.inWindow("Viewport/Content"), "Card4");
}

TEST(WidgetTemplates, TheSwipeCarouselMovesOnASwipeOverItsCards) {
    Shipped w("Prefabs/Widgets/SwipeCarousel");
    Pointer pointer{w.run.scene()};
    w.run.Frames(1);
    const Rect window = w.rect("Viewport");
    const Vec2 centre{window.x + window.width / 2, window.y + window.height / 2};
    pointer.DragTo(centre, centre - Vec2(60, 0), 3);
    w.run.RunFor(0.5f);
    EXPECT_EQ(w.inWindow("Viewport/Cards"), "Card1");
    EXPECT_EQ(w.log.Texts(LogLevel::Info), (Names{"0", "4"}));
}

TEST(WidgetTemplates, TheSwipeCarouselTakesNoSwipeOnTheCardsItClipsAway) {
    Shipped w("Prefabs/Widgets/SwipeCarousel");
    Pointer pointer{w.run.scene()};
    w.run.Frames(1);
    const Rect window = w.rect("Viewport");
    // The swipe runs from 100 to 40 beyond the window's right edge, so no point of it touches the
    // visible part.
    const Vec2 beside{window.x + window.width + 100, window.y + window.height / 2}; // over Card1, unseen
    pointer.DragTo(beside, beside - Vec2(60, 0), 3);
    w.run.RunFor(0.5f);
    EXPECT_EQ(w.inWindow("Viewport/Cards"), "Card0");
    EXPECT_TRUE(w.log.Texts(LogLevel::Info).empty());
}

} // namespace
