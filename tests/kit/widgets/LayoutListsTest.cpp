/*
 * Runs the line lists and the grid lists through the same checks for adding, clearing and reusing
 * children, then tests what differs between them: container size, pending items and sibling order.
 * A list copies an example node under the container of its layout group, hands the copy to a
 * callback with a parameter, and keeps cleared children inactive in a buffer for later adds.
 * ListScene builds the scene for one list type, and the Kind structs hide the different method
 * names from the typed tests. Sizes depend on the layout's spacing, cells and padding, so tests
 * set these before they add children.
 */
#include "engine/core/Log.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/common/SceneRunner.h"
#include "tests/common/UIFixtures.h"
#include "widgets/HorizontalGridList.h"
#include "widgets/LineLists.h"
#include "widgets/VerticalGridList.h"
#include "widgets/VerticalGridListWithDesc.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

namespace {

using namespace ui_fixtures;
using list_children::ChildCallBack;

/// A container at the left of the screen holding the list's layout group, the list on an object of its
/// own, and the example item (100 x 40, active) under an inactive holder outside the container.
template <class List, class Group> struct ListScene {
    // Declared first because everything below is made in its scene. The members after it are
    // references to objects of that scene and are initialised in the order they stand here.
    SceneRunner Run;
    Scene& S = Run.scene();
    SceneObject& Canvas = CanvasRoot(S);
    SceneObject& Container;
    Group& Layout;
    List& L;
    SceneObject& Holder;
    Node& Example;

    explicit ListScene(Vec2 containerSize = {330, 400})
        : Container(RectAt(S, "Content", Canvas.GetNode(), 0, 100, containerSize.x, containerSize.y)),
          Layout(Container.AddComponent<Group>()), L(S.CreateObject("List").AddComponent<List>()),
          Holder(S.CreateUIObject("Templates", &Canvas.GetNode())),
          Example(RectAt(S, "Item", Holder.GetNode(), 0, 0, 100, 40).GetNode()) {
        // The example itself stays active and is hidden by its holder alone, so its own active
        // flag can be checked later and no layout of the container counts it.
        Holder.SetActive(false);
        // Given after construction, through the same handle field a template fills; a test for a
        // missing container resets it.
        L.Content = Handle<Group>(Layout);
    }
    [[nodiscard]] Vec2 ContainerSize() const { return Container.GetUINode()->SizeDelta; }
};

/// The resizing add, the clear and the collections of each list, under one name for the typed tests.
struct VerticalKind {
    using List = VerticalList;
    using Group = VerticalLayoutGroup;
    static void Add(List& l, Node& e, const ChildCallBack& cb, const Any& p) { l.AddChild(e, cb, p); }
    static void Clear(List& l) { l.ClearChilds(); }
    static const list_children::Live& Live(const List& l) { return l.Childs(); }
    static const list_children::Buffer& Buffer(const List& l) { return l.ChildsBuffer(); }
};
struct HorizontalKind {
    using List = HorizontalList;
    using Group = HorizontalLayoutGroup;
    static void Add(List& l, Node& e, const ChildCallBack& cb, const Any& p) { l.AddChild(e, cb, p); }
    static void Clear(List& l) { l.ClearChilds(); }
    static const list_children::Live& Live(const List& l) { return l.Childs(); }
    static const list_children::Buffer& Buffer(const List& l) { return l.ChildsBuffer(); }
};
// One wrapper serves the three grid lists, whose clear and buffer methods share their names but
// differ from those of the line lists.
template <class L> struct GridKind {
    using List = L;
    using Group = GridLayoutGroup;
    static void Add(List& l, Node& e, const ChildCallBack& cb, const Any& p) {
        // The resizing add is spelled addChild in HorizontalGridList and AddChild in the other
        // two. The test is made at compile time, so the call that does not exist for a type is
        // dropped and never compiled.
        if constexpr (std::is_same_v<L, HorizontalGridList>)
            l.addChild(e, cb, p);
        else
            l.AddChild(e, cb, p);
    }
    static void Clear(List& l) { l.ClearChild(); }
    static const list_children::Live& Live(const List& l) { return l.Childs(); }
    static const list_children::Buffer& Buffer(const List& l) { return l.ChildQueue(); }
};

// The fixture holds nothing, and K just selects the types. Each test makes its own ListScene,
// after its LogCapture, so that errors during set-up are caught as well.
template <class K> class EveryList : public ::testing::Test {};
using Kinds = ::testing::Types<VerticalKind, HorizontalKind, GridKind<VerticalGridList>,
                               GridKind<HorizontalGridList>, GridKind<VerticalGridListWithDesc>>;
TYPED_TEST_SUITE(EveryList, Kinds);

// Turns handles into plain pointers so that tests can compare which nodes they are, not merely how
// many. It takes the live children and the buffer alike.
std::vector<Node*> nodes(const auto& handles) {
    std::vector<Node*> out;
    for (const Handle<Node>& h : handles)
        out.push_back(h.Get());
    return out;
}

TYPED_TEST(EveryList, ClearedChildrenComeBackOldestFirstAndTheExampleIsNeverTouched) {
    using K = TypeParam;
    LogCapture log;
    ListScene<typename K::List, typename K::Group> s;
    std::vector<int> params;
    // Notes each parameter in the order of the calls, which shows below that the callback runs for
    // a reused child just as for a new copy.
    const ChildCallBack note = [&params](Node&, const Any& p) { params.push_back(std::any_cast<int>(p)); };

    K::Clear(s.L); // an empty list: nothing happens
    EXPECT_TRUE(K::Buffer(s.L).empty());
    for (int i = 0; i < 3; ++i)
        K::Add(s.L, s.Example, note, i);
    const std::vector<Node*> first = nodes(K::Live(s.L));
    ASSERT_EQ(first.size(), 3u);
    for (Node* child : first) {
        EXPECT_NE(child, &s.Example);
        EXPECT_EQ(child->Parent(), &s.Container.GetNode());
        EXPECT_TRUE(child->Owner().ActiveSelf());
    }
    EXPECT_NE(first[0], first[1]);

    K::Clear(s.L);
    EXPECT_TRUE(K::Live(s.L).empty());
    // The buffer keeps the order in which the children were added; the reuse below relies on it.
    EXPECT_EQ(nodes(K::Buffer(s.L)), first);
    for (Node* child : first) {
        EXPECT_FALSE(child->Owner().ActiveSelf());
        EXPECT_EQ(child->Parent(), &s.Container.GetNode()); // kept for reuse, not destroyed
    }

    // Two adds against three buffered children: the first two must come back and the third must
    // stay behind, which would fail if the newest were taken first.
    K::Add(s.L, s.Example, note, 10);
    K::Add(s.L, s.Example, note, 11);
    EXPECT_EQ(nodes(K::Live(s.L)), (std::vector<Node*>{first[0], first[1]}));
    EXPECT_TRUE(first[0]->Owner().ActiveSelf());
    EXPECT_TRUE(first[1]->Owner().ActiveSelf());
    EXPECT_EQ(nodes(K::Buffer(s.L)), (std::vector<Node*>{first[2]}));
    EXPECT_FALSE(first[2]->Owner().ActiveSelf());
    EXPECT_EQ(params, (std::vector<int>{0, 1, 2, 10, 11}));

    EXPECT_EQ(s.Example.Parent(), &s.Holder.GetNode());
    EXPECT_TRUE(s.Example.Owner().ActiveSelf());
    EXPECT_EQ(s.Example.AsUI()->SizeDelta, Vec2(100, 40));
    // Five adds have been made, but the container still holds three nodes, because the last two
    // took cleared children.
    EXPECT_EQ(s.Container.GetNode().ChildCount(), 3u);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TYPED_TEST(EveryList, WithoutContentAnAddIsReportedAndMakesNothing) {
    using K = TypeParam;
    LogCapture log;
    ListScene<typename K::List, typename K::Group> s;
    s.L.Content.Reset();
    // Counted after the scene is complete, so that any object the failed add left behind would
    // show.
    const size_t before = s.S.ObjectCount();
    K::Add(s.L, s.Example, {}, Any());
    EXPECT_TRUE(K::Live(s.L).empty());
    EXPECT_EQ(s.S.ObjectCount(), before);
    const std::vector<std::string> errors = log.Texts(LogLevel::Error);
    // Just the first message is compared, as the lists need not all log the same number of errors
    // for one add.
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0], s.L.TypeName() + " on 'List': Content is not set; the list has no container");
}

TYPED_TEST(EveryList, AnExampleThatHoldsItsContainerIsReportedAndNeverCopied) {
    using K = TypeParam;
    LogCapture log;
    ListScene<typename K::List, typename K::Group> s;
    // The container itself, and an ancestor of it: a copy would land inside the example and be copied along.
    for (Node* example : {&s.Container.GetNode(), &s.Canvas.GetNode()}) {
        // Emptied for each example, so that errors[0] belongs to the node now being tried.
        log.Clear();
        const size_t before = s.S.ObjectCount();
        for (int i = 0; i < 3; ++i)
            K::Add(s.L, *example, {}, Any());
        s.Run.Frames(1); // a list that makes its children when it resizes makes them now
        EXPECT_TRUE(K::Live(s.L).empty());
        EXPECT_EQ(s.S.ObjectCount(), before);
        const std::vector<std::string> errors = log.Texts(LogLevel::Error);
        ASSERT_FALSE(errors.empty());
        // The message depends on the relation: the container as its own example is named "itself",
        // while for the canvas the container is named as lying inside it.
        EXPECT_EQ(errors[0],
                  s.L.TypeName() + " on 'List': Content copies '" + example->Name() + "' under " +
                      (example == &s.Container.GetNode() ? "itself" : "'Content', which is inside it") +
                      "; nothing is copied (each copy would hold another without end)");
    }
}

/// A callback that sets the child's size to its parameter.
const ChildCallBack kSizeFromParam = [](Node& child, const Any& size) {
    // The parameter has to be exactly a Vec2, or any_cast throws. The size is set within the add,
    // so the resize that ends AddChild already measures it.
    child.AsUI()->SizeDelta = std::any_cast<Vec2>(size);
};

// The length is the sum of the children plus a spacing between neighbours: 40 + 60 + 50 + 2 * 10 =
// 170. The horizontal list logs after each add, hence 40, then 40 + 10 + 60 = 110, then 170. The
// other side of the container keeps its size.
TEST(LineList, TheContainerFitsTheChildrenAlongItsAxisAndTheHorizontalOneLogsEachWidth) {
    struct Case {
        const char* Name;
        bool Horizontal;
        std::vector<float> Lengths; // of the children along the axis
        float Spacing;
        Vec2 Expected;
        std::vector<std::string> Info;
    } cases[] = {
        {"vertical", false, {40, 60, 50}, 10, {330, 170}, {}},
        {"horizontal", true, {40, 60, 50}, 10, {170, 400}, {"dddddd:40", "dddddd:110", "dddddd:170"}},
        {"horizontal fractions",
         true,
         {10.25f, 20.5f},
         0.125f,
         {30.875f, 400},
         {"dddddd:10.25", "dddddd:30.875"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        LogCapture log;
        const auto fill = [&](auto& s) {
            // Set before the first add, since each AddChild resizes at once and the logged widths
            // include the spacing.
            s.Layout.Spacing = k.Spacing;
            for (float length : k.Lengths)
                s.L.AddChild(s.Example, kSizeFromParam, k.Horizontal ? Vec2(length, 30) : Vec2(30, length));
            return s.ContainerSize();
        };
        // Declared outside the branches because each scene, with its container, ends at its own
        // brace.
        Vec2 size;
        if (k.Horizontal) {
            ListScene<HorizontalList, HorizontalLayoutGroup> s;
            size = fill(s);
        } else {
            ListScene<VerticalList, VerticalLayoutGroup> s;
            size = fill(s);
        }
        EXPECT_EQ(size, k.Expected);
        // For the vertical list the expected lines are empty, so this also checks that it logs no
        // heights.
        EXPECT_EQ(log.Texts(LogLevel::Info), k.Info);
    }
}

TEST(LineList, AnEmptyListHasNoLengthAndResizingByChildCountsOnlyActiveChildren) {
    ListScene<VerticalList, VerticalLayoutGroup> s;
    s.Layout.Spacing = 10;
    s.L.ResizeContent();
    // With no children the height is 0, not the -10 that "one spacing less than children" would
    // give.
    EXPECT_EQ(s.ContainerSize(), Vec2(330, 0));
    // Two list children, one cleared and re-added, and a foreign active one: 40 + 60 + 25 + 2 spacings.
    s.L.AddChild(s.Example, kSizeFromParam, Vec2(30, 40));
    s.L.AddChild(s.Example, kSizeFromParam, Vec2(30, 70));
    // Sends both children to the buffer. The two adds below take them back with lengths 40 and 60,
    // so the earlier 70 must not count any more.
    s.L.ClearChilds();
    s.L.AddChildWithOutResizeContent(s.Example, kSizeFromParam, Vec2(30, 40));
    RectAt(s.S, "Foreign", s.Container.GetNode(), 0, 0, 10, 25);
    s.L.AddChildWithOutResizeContent(s.Example, kSizeFromParam, Vec2(30, 60));
    // The two adds before it leave the container's size alone, so the new height comes from this
    // call. Unlike the live list, the container's children include the foreign node with its 25.
    s.L.ResizeContentByChild();
    EXPECT_EQ(s.ContainerSize(), Vec2(330, 145));
}

// Seven cells in a width of 330 make 3 columns, as 3 * 100 + 2 * 10 = 320 fits; taking off the
// side paddings 7 and 9 would leave room for 2. Three rows then need 3 * 80 + 2 * 10 + 5 = 265.
// Across, two rows of 90 and a spacing fill the height of 190 exactly, and 5 cells take 3 columns:
// 300 + 20 + 4 + 6 = 330.
TEST(GridList, TheContainerFollowsTheRowsOrColumnsTheCellsNeed) {
    struct Case {
        const char* Name;
        bool Horizontal;
        Vec2 Container;
        int Children;
        Vec2 Expected;
    } cases[] = {
        // Cells 100 x 80 (vertical) or 100 x 90 (horizontal), spacing 10 x 10, paddings on every side: a
        // vertical grid adds only its top padding and fits its columns in the whole width; a horizontal one
        // adds its side paddings (4 and 6) and fits its rows in the whole height.
        {"3 columns, 3 rows", false, {330, 400}, 7, {330, 265}},
        {"narrower than a cell: one column", false, {50, 400}, 3, {50, 265}},
        {"empty vertical: the top padding", false, {330, 400}, 0, {330, 5}},
        {"2 rows, 3 columns", true, {400, 190}, 5, {330, 190}},
        {"lower than a cell: one row", true, {400, 50}, 5, {550, 50}},
        {"empty horizontal: the side paddings", true, {400, 190}, 0, {10, 190}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        if (k.Horizontal) {
            ListScene<HorizontalGridList, GridLayoutGroup> s(k.Container);
            s.Layout.CellSize = Vec2(100, 90);
            s.Layout.Spacing = Vec2(10, 10);
            s.Layout.PaddingLeft = 4;
            s.Layout.PaddingRight = 6;
            s.Layout.PaddingTop = 7;
            s.Layout.PaddingBottom = 9;
            for (int i = 0; i < k.Children; ++i)
                s.L.AddChildWithoutResizeContent(s.Example, {}, i);
            EXPECT_TRUE(s.L.Childs().empty()); // pending until the resize
            s.L.ResizeContent();
            EXPECT_EQ(s.ContainerSize(), k.Expected);
            EXPECT_EQ(s.L.Childs().size(), static_cast<size_t>(k.Children));
            // The resize must use up its queue, or a second one would make the same children
            // again.
            EXPECT_EQ(s.L.PendingCount(), 0u);
        } else {
            ListScene<VerticalGridList, GridLayoutGroup> s(k.Container);
            s.Layout.CellSize = Vec2(100, 80);
            s.Layout.Spacing = Vec2(10, 10);
            s.Layout.PaddingTop = 5;
            s.Layout.PaddingLeft = 7;
            s.Layout.PaddingRight = 9;
            s.Layout.PaddingBottom = 11;
            for (int i = 0; i < k.Children; ++i)
                s.L.AddChildWithoutResizeContent(s.Example, {}, i);
            // The one call that sizes the container here, also with no children at all, where just
            // the top padding of 5 is left.
            s.L.ResizeContent();
            EXPECT_EQ(s.ContainerSize(), k.Expected);
        }
    }
}

TEST(HorizontalGridList, PendingItemsBecomeLiveInQueueOrderReusingClearedChildrenFirst) {
    ListScene<HorizontalGridList, GridLayoutGroup> s({400, 190});
    s.Layout.CellSize = Vec2(100, 90);
    s.Layout.Spacing = Vec2(10, 10);
    s.L.addChild(s.Example, {}, Any());
    s.L.addChild(s.Example, {}, Any());
    // Remembered before the clear, to recognise the two nodes when they return.
    const std::vector<Node*> old = nodes(s.L.Childs());
    s.L.ClearChild();
    std::vector<std::pair<int, bool>> calls; // parameter, active during the callback
    for (int i = 0; i < 4; ++i)
        s.L.AddChildWithoutResizeContent(
            s.Example,
            [&calls](Node& child, const Any& p) {
                // Records whether the child is already active when the callback sees it; it must
                // be, for reused children and new copies alike.
                calls.emplace_back(std::any_cast<int>(p), child.Owner().ActiveSelf());
            },
            i);
    // The two live children were cleared above, so this call meets an empty live list and four
    // waiting items, which have to stay.
    s.L.ClearChild(); // pending items are not cleared
    EXPECT_EQ(s.L.PendingCount(), 4u);
    s.L.ResizeContent();
    EXPECT_EQ(calls, (std::vector<std::pair<int, bool>>{{0, true}, {1, true}, {2, true}, {3, true}}));
    const std::vector<Node*> live = nodes(s.L.Childs());
    ASSERT_EQ(live.size(), 4u);
    // The first two waiting items take the two cleared children in their old order; the last two
    // need new copies.
    EXPECT_EQ(live[0], old[0]);
    EXPECT_EQ(live[1], old[1]);
    for (size_t i = 0; i < live.size(); ++i)
        EXPECT_EQ(live[i]->SiblingIndex(), static_cast<int>(i));
    // The height of 190 holds 2 rows of 90 with a spacing of 10, so 4 children make 2 columns: 2 *
    // 100 + 10 = 210.
    EXPECT_EQ(s.ContainerSize(), Vec2(210, 190)); // 2 rows, 2 columns
    // The resizing add counts the live children too.
    s.L.addChild(s.Example, {}, Any());
    // The fifth child opens a third column: 3 * 100 + 2 * 10 = 320. Counting just the new child
    // would give a width of 100.
    EXPECT_EQ(s.ContainerSize(), Vec2(320, 190));
}

TEST(EveryListOrder, TheSiblingIndexIsSetBeforeOrAfterTheCallbackOrNotAtAll) {
    // The container starts with a foreign child, so a new copy comes second until the list moves it.
    struct Case {
        const char* Name;
        // 1 then 0 means the list moved the child after the callback, 0 and 0 that it moved it
        // before, and 1 and 1 that the child stays where the copy was put.
        int Seen, Final; // the child's sibling index in the callback, and after the add
    } cases[] = {
        {"VerticalList.AddChild", 1, 0},
        {"HorizontalList.AddChildWithOutResizeContent", 1, 0},
        {"VerticalGridList.AddChild", 1, 1},
        {"HorizontalGridList materialising", 0, 0},
        {"VerticalGridListWithDesc.AddChildWithoutResizeContent", 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        const std::string name = k.Name;
        // No sibling index is -1, so a callback that never ran fails the check instead of matching
        // a case by chance.
        int seen = -1;
        const ChildCallBack look = [&seen](Node& child, const Any&) { seen = child.SiblingIndex(); };
        // Shared by the different list types, with the add passed in. A failed ASSERT leaves just
        // this lambda, which keeps the index below from reading an empty list; the loop goes on to
        // the next case.
        const auto run = [&](auto& s, auto add) {
            RectAt(s.S, "Foreign", s.Container.GetNode(), 0, 0, 10, 10);
            add(s.L, s.Example);
            ASSERT_EQ(s.L.Childs().size(), 1u);
            EXPECT_EQ(seen, k.Seen);
            EXPECT_EQ(s.L.Childs()[0]->SiblingIndex(), k.Final);
        };
        // The list type has to be known at compile time, so the table can hold only a name and
        // each branch builds its own scene. The last name falls to the final else.
        if (name == "VerticalList.AddChild") {
            ListScene<VerticalList, VerticalLayoutGroup> s;
            run(s, [&](auto& l, Node& e) { l.AddChild(e, look, Any()); });
        } else if (name == "HorizontalList.AddChildWithOutResizeContent") {
            ListScene<HorizontalList, HorizontalLayoutGroup> s;
            run(s, [&](auto& l, Node& e) { l.AddChildWithOutResizeContent(e, look, Any()); });
        } else if (name == "VerticalGridList.AddChild") {
            ListScene<VerticalGridList, GridLayoutGroup> s;
            run(s, [&](auto& l, Node& e) { l.AddChild(e, look, Any()); });
        } else if (name == "HorizontalGridList materialising") {
            ListScene<HorizontalGridList, GridLayoutGroup> s;
            run(s, [&](auto& l, Node& e) {
                l.AddChildWithoutResizeContent(e, look, Any());
                // The add before it merely queues the item; the child is made, and the callback
                // run, in this resize.
                l.ResizeContent();
            });
        } else {
            ListScene<VerticalGridListWithDesc, GridLayoutGroup> s;
            run(s, [&](auto& l, Node& e) { l.AddChildWithoutResizeContent(e, look, Any()); });
        }
    }
}

// A leaves its fields out and B sets Content to null; both count as unset. Nothing is
// instantiated: the parse itself succeeds, and the gaps are found by asking the parsed template.
TEST(LayoutListsCheck, ATemplateThatLeavesContentEmptyIsReportedByObjectAndField) {
    SceneRunner run;
    AssetProblems problems;
    const auto parsed =
        ObjectTemplate::Parse(R"({"name": "Lists", "children": [
        {"name": "A", "components": [{"type": "VerticalList"}]},
        {"name": "B", "components": [{"type": "HorizontalGridList", "fields": {"Content": null}}]}]})",
                              "Lists.json", "Lists", run.scene().Service<ResourceStore>(), problems);
    ASSERT_TRUE(parsed) << ToString(problems);
    std::vector<std::string> lines;
    for (const AssetProblem& p : parsed->UnsetRequired())
        lines.push_back(p.ToString());
    // Each line leads to the field by its place in the JSON, so children[1] is B, and then names
    // the type, the object and the layout group that is wanted.
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "Lists.json: error: $.children[0].components[0].fields.Content: VerticalList on 'A' needs "
                  "Content: the container, a VerticalLayoutGroup, that the children are put under",
                  "Lists.json: error: $.children[1].components[0].fields.Content: HorizontalGridList on 'B' "
                  "needs Content: the container, a GridLayoutGroup, that the children are put under"}));
}

} // namespace
