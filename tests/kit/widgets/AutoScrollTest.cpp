#include "widgets/AutoScroll.h"

#include "engine/core/Log.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/common/SceneRunner.h"
#include "tests/common/UIFixtures.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

namespace {

using namespace ui_fixtures;
using Names = std::vector<std::string>;

// Exact in binary: the rest and the moves add up without rounding.
constexpr float kFrame = 0.125f;

/// A ticker whose container (a column from `startY` below the top of a 200 x 300 window) starts empty, and
/// an item example 100 high beside it.
std::string tickerJson(bool withContent, float startY) {
    return fmt::format(
        R"({{
  "name": "Ticker",
  "rect": {{"sizeDelta": [200, 300]}},
  "components": [{{"type": "AutoScroll"{}}}],
  "children": [
    {{"name": "Content", "rect": {{"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1], "sizeDelta": [200, 0],
              "anchoredPosition": [0, {}]}},
     "components": [{{"type": "VerticalLayoutGroup"}}]}},
    {{"name": "Item", "rect": {{"sizeDelta": [200, 100]}}}}
  ]
}})",
        withContent ? R"(, "fields": {"Content": {"node": "Content", "component": "VerticalLayoutGroup"}})"
                    : "",
        startY);
}

struct Ticker {
    /// `heights` gives the first items theirs (the rest keep the example's 100).
    explicit Ticker(int items, bool withContent = true, float startY = 0, std::vector<float> heights = {}) {
        Scene& s = run.scene();
        root = FromTemplate(s, tickerJson(withContent, startY), &CanvasRoot(s).GetNode());
        scroll = root->GetComponent<AutoScroll>();
        content = root->GetNode().Find("Content")->AsUI();
        for (int i = 0; i < items; ++i)
            add(std::string(1, static_cast<char>('A' + i)),
                static_cast<size_t>(i) < heights.size() ? heights[static_cast<size_t>(i)] : 100.0f);
        scroll->ResizeContent();
    }
    void add(const std::string& name, float height = 100) {
        scroll->AddChildWithOutResizeContent(
            *root->GetNode().Find("Item"),
            [height](Node& item, const Any& param) {
                item.Owner().SetName(std::any_cast<std::string>(param));
                item.AsUI()->SizeDelta.y = height;
            },
            name);
    }
    void frames(int n) { run.Frames(n, kFrame); }
    [[nodiscard]] float y() const { return content->AnchoredPosition.y; }
    /// The active children of the container, in sibling order.
    [[nodiscard]] Names shown() const {
        Names out;
        for (Node* child : content->Children())
            if (child->Owner().ActiveSelf()) out.push_back(child->Name());
        return out;
    }
    static Names names(const auto& handles) {
        Names out;
        for (const Handle<Node>& h : handles)
            out.push_back(h->Name());
        return out;
    }

    LogCapture log;
    SceneRunner run;
    SceneObject* root = nullptr;
    AutoScroll* scroll = nullptr;
    UINode* content = nullptr;
};

TEST(AutoScroll, RestsThenMovesOneItemAndSnapsBackInTheFrameItLeaves) {
    // The container starts 20 below the window's top, and the items are 100, 80 and 60 high: the move is by
    // the first item, and the snap goes back to where the container was made.
    Ticker t(3, true, -20, {100, 80, 60});
    t.frames(1); // placed
    t.scroll->Play();
    struct Step {
        int frame; // frames since Play
        AutoScroll::State state;
        float y;
        Names live;
    };
    const Step steps[] = {
        {16, AutoScroll::State::Stay, -20, {"A", "B", "C"}},     // 2 s counted
        {17, AutoScroll::State::Transfer, -20, {"A", "B", "C"}}, // the switch adds no time and moves nothing
        {18, AutoScroll::State::Transfer, 5, {"A", "B", "C"}},   // 200 units a second
        {21, AutoScroll::State::Transfer, 80, {"A", "B", "C"}},  // not yet past the item
        {22, AutoScroll::State::Stay, -20, {"B", "C"}},          // 125 > 100: recycled and back at the start
        {38, AutoScroll::State::Stay, -20, {"B", "C"}},
        {39, AutoScroll::State::Transfer, -20, {"B", "C"}},
        {40, AutoScroll::State::Transfer, 0, {"B", "C"}}, // now by B: 160 units a second
        {42, AutoScroll::State::Transfer, 40, {"B", "C"}},
        {43, AutoScroll::State::Transfer, 60, {"B", "C"}}, // 80 past the start, not more
        {44, AutoScroll::State::Stay, -20, {"C"}},         // 100 > 80
    };
    int done = 0;
    for (const Step& step : steps) {
        t.frames(step.frame - done);
        done = step.frame;
        EXPECT_EQ(t.scroll->CurState(), step.state) << "frame " << step.frame;
        EXPECT_FLOAT_EQ(t.y(), step.y) << "frame " << step.frame;
        EXPECT_EQ(Ticker::names(t.scroll->Childs()), step.live) << "frame " << step.frame;
    }
    EXPECT_EQ(Ticker::names(t.scroll->ChildsBuffer()), (Names{"A", "B"}));
    EXPECT_FALSE(t.root->GetNode().Find("Content/A")->Owner().ActiveSelf());
}

TEST(AutoScroll, ChangeRunsBetweenTheRecyclingAndTheSnapBackAndItsItemTakesTheRecycledChild) {
    Ticker t(3);
    Names heard;
    t.scroll->Change = [&](AutoScroll& s) {
        heard = Ticker::names(s.Childs());
        heard.push_back(fmt::format("buffer {} y {}", Ticker::names(s.ChildsBuffer()).front(), t.y()));
        t.add("D");
        s.ResizeContent();
    };
    t.scroll->Play();
    t.frames(22);
    EXPECT_EQ(heard, (Names{"B", "C", "buffer A y 125"}));
    EXPECT_EQ(t.y(), 0);
    EXPECT_EQ(Ticker::names(t.scroll->Childs()), (Names{"B", "C", "D"}));
    EXPECT_TRUE(t.scroll->ChildsBuffer().empty());
    EXPECT_EQ(t.shown(), (Names{"B", "C", "D"})); // the recycled child, renamed, follows the others
    EXPECT_EQ(t.content->ChildCount(), 3u);
}

TEST(AutoScroll, WithoutAnItemFromChangeTheNextMoveRecyclesTheNextItem) {
    Ticker t(3);
    t.scroll->Play();
    t.frames(22 + 22);
    EXPECT_EQ(Ticker::names(t.scroll->Childs()), (Names{"C"}));
    EXPECT_EQ(Ticker::names(t.scroll->ChildsBuffer()), (Names{"A", "B"}));
    EXPECT_EQ(t.shown(), (Names{"C"}));
}

TEST(AutoScroll, ChildrenScaleByTheirDistanceFromTheMiddleOnceTheLayoutHasPlacedThem) {
    // Items at 50, 150 and 250 below the top of a 300-high column: 100, 0 and 100 from its middle.
    struct Case {
        float scaleFactor;
        float outer, middle;
    };
    const Case cases[] = {
        {500, 0.8f, 1}, // the default
        {100, 0, 1},    // at ScaleFactor
        {50, 0, 1},     // beyond it: not below 0
        {0, 1, 1},      // no factor: no shrinking
    };
    for (const Case& c : cases) {
        Ticker t(3);
        t.scroll->ScaleFactor = c.scaleFactor; // read by the rescale the fixture's resize started
        t.frames(1);
        EXPECT_EQ(t.content->SizeDelta, Vec2(200, 300));
        const Node& content = *t.content;
        const float expected[] = {c.outer, c.middle, c.outer};
        for (size_t i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(content.Child(i).LocalScale().x, expected[i])
                << "ScaleFactor " << c.scaleFactor << ", item " << i;
    }
}

TEST(AutoScroll, PlayRestartsARestAndIsIgnoredWhileMoving) {
    Ticker t(3);
    t.scroll->Play();
    t.frames(10);
    t.scroll->Play(); // the rest starts again from 0
    t.frames(16);
    EXPECT_EQ(t.scroll->CurState(), AutoScroll::State::Stay);
    t.frames(2);
    EXPECT_EQ(t.scroll->CurState(), AutoScroll::State::Transfer);
    EXPECT_EQ(t.y(), 25);
    t.scroll->Play();
    t.frames(1);
    EXPECT_EQ(t.y(), 50);
}

TEST(AutoScroll, GuardsEndInARestWithoutMovingForever) {
    {
        Ticker t(0); // no live child: the move ends at once
        t.scroll->Play();
        t.frames(17);
        EXPECT_EQ(t.scroll->CurState(), AutoScroll::State::Transfer);
        t.frames(1);
        EXPECT_EQ(t.scroll->CurState(), AutoScroll::State::Stay);
        EXPECT_EQ(t.y(), 0);
    }
    {
        Ticker t(2); // no move time: the item leaves in the first moving frame
        t.scroll->TransTime = 0;
        t.scroll->Play();
        t.frames(18);
        EXPECT_EQ(t.scroll->CurState(), AutoScroll::State::Stay);
        EXPECT_EQ(Ticker::names(t.scroll->Childs()), (Names{"B"}));
        EXPECT_EQ(t.y(), 0);
    }
}

TEST(AutoScroll, AMissingContentIsReportedByEachOperationNamingTheObjectAndTheFieldButNotEachFrame) {
    Ticker t(1, false); // created, one item added, resized
    const Names expected(3, "AutoScroll on 'Ticker': Content is not set; the list has no container");
    EXPECT_EQ(t.log.Texts(LogLevel::Error), expected);
    t.scroll->Play();
    t.frames(30);
    EXPECT_EQ(t.log.Texts(LogLevel::Error), expected);
}

} // namespace
