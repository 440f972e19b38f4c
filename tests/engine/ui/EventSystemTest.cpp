/*
 * Checks how the event system turns pointer steps into events for UI elements. Each test lays out
 * graphics carrying probes, moves a Pointer over them and compares the shared journal `out`, so
 * the order of events counts as much as their presence. A press is traced from the topmost graphic
 * under the pointer up the hierarchy to an object that handles it. The tests cover clicks, the
 * choice of the topmost graphic, passing events to parents, drags that take over a press, and
 * enter and exit.
 */
#include "engine/ui/EventSystem.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/common/SceneRunner.h"
#include "tests/common/UIFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace ui_fixtures;
using Lines = std::vector<std::string>;

// A covers x 0 to 100 and B x 200 to 300, both from y 0 to 100, so the third point misses both.
const Vec2 kOnA{50, 50};
const Vec2 kOnB{250, 50};
const Vec2 kNowhere{400, 400};

// One row of the table: the gesture to perform and the whole journal it must leave.
struct PressCase {
    const char* Name;
    std::function<void(Pointer&)> Steps;
    Lines Expected;
};

// GoogleTest finds this overload by argument lookup and prints the name where it would otherwise
// dump the bytes of the struct.
void PrintTo(const PressCase& c, std::ostream* os) {
    *os << c.Name;
}

class EventSystemPresses : public ::testing::TestWithParam<PressCase> {};

// Compares the complete journal, so an event too many fails a case just as a missing one does.
TEST_P(EventSystemPresses, Journal) {
    SceneRunner run;
    Scene& s = run.scene();
    Lines out;
    Node& root = CanvasRoot(s).GetNode();
    // B has a probe too and writes to the same journal, so an event wrongly sent to it would show
    // up.
    for (auto [name, x] : {std::pair{"A", 0.0f}, std::pair{"B", 200.0f}}) {
        SceneObject& o = RectAt(s, name, root, x, 0, 100, 100);
        o.AddComponent<Image>();
        o.AddComponent<PressProbe>(out);
    }
    Pointer pointer{s};
    GetParam().Steps(pointer);
    EXPECT_EQ(out, GetParam().Expected);
}

const PressCase kPresses[] = {
    {"PressAndReleaseOverTheSameElementClicks",
     [](Pointer& p) { p.Click(kOnA); },
     {"A:down", "A:up", "A:click"}},
    {"PressAndReleaseBetweenTwoFramesClicks", [](Pointer& p) { p.Tap(kOnA); }, {"A:down", "A:up", "A:click"}},
    {"MovingOffAndBackBeforeTheReleaseStillClicks",
     [](Pointer& p) {
         // The pointer passes over B while A is held, and B gets nothing. The release at (70, 70)
         // is back inside A, though not at the point of the press, and that is enough for a click.
         p.Down(kOnA);
         p.Move(kOnB);
         p.Up(kOnA + Vec2(20, 20));
     },
     {"A:down", "A:up", "A:click"}},
    {"ReleaseOverAnotherElementSendsUpToThePressedOneAndNoClick",
     [](Pointer& p) {
         p.Down(kOnA);
         p.Up(kOnB);
     },
     {"A:down", "A:up"}},
    {"PressOnNothingAndReleaseOverAnElementIsNoClick",
     [](Pointer& p) {
         // The element under the release was never pressed, so it gets neither an up nor a click.
         p.Down(kNowhere);
         p.Up(kOnA);
     },
     {}},
    {"HoldingWithoutReleaseIsNoClick",
     [](Pointer& p) {
         p.Down(kOnA);
         p.Move(kOnA);
         p.Move(kOnA);
     },
     {"A:down"}},
};
// Names the tests after the cases; GoogleTest needs these names unique and made of letters, digits
// and underscores, so a new case must keep to that.
INSTANTIATE_TEST_SUITE_P(EventSystem, EventSystemPresses, ::testing::ValuesIn(kPresses),
                         [](const ::testing::TestParamInfo<PressCase>& p) { return p.param.Name; });

TEST(EventSystem, TopmostGraphicIsByCanvasOrderThenHierarchyAndOnlyAmongThoseTakingHits) {
    SceneRunner run;
    Scene& s = run.scene();
    Lines out;
    // Created first but drawn above: a canvas of higher order.
    Node& high = CanvasRoot(s, 5, "High").GetNode();
    Node& low = CanvasRoot(s, 0, "Low").GetNode();
    auto make = [&](const char* name, Node& parent, float size) -> Image& {
        SceneObject& o = RectAt(s, name, parent, 0, 0, size, size);
        o.AddComponent<ClickProbe>(out);
        return o.AddComponent<Image>();
    };
    // Over covers only the lower left 50 x 50 of the two larger images, so (25, 25) hits all three
    // and (75, 75) misses it.
    make("Over", high, 50);
    Image& back = make("Back", low, 100);
    // Same parent and same rectangle as Back: being the later sibling is all that puts it on top.
    Image& front = make("Front", low, 100);
    EventSystem& events = EventSystem::Current();
    auto hits = [&](Vec2 p) {
        Lines names;
        for (Graphic* g : events.RaycastAll(p))
            names.push_back(g->GetSceneObject().Name());
        return names;
    };
    EXPECT_EQ(hits({25, 25}), (Lines{"Over", "Front", "Back"}));
    EXPECT_EQ(hits({75, 75}), (Lines{"Front", "Back"}));

    Pointer pointer{s};
    pointer.Click({25, 25});
    pointer.Click({75, 75});
    // Each of the next steps removes one candidate at (75, 75). Without Front as a target, and
    // again with Front disabled, the click lands on Back; once Back is inactive too, nothing is
    // hit. Five clicks therefore leave four entries.
    front.RaycastTarget = false;
    pointer.Click({75, 75});
    front.RaycastTarget = true;
    front.SetEnabled(false);
    pointer.Click({75, 75});
    back.GetSceneObject().SetActive(false);
    pointer.Click({75, 75});
    EXPECT_EQ(out, (Lines{"Over:click", "Front:click", "Back:click", "Back:click"}));
}

TEST(EventSystem, LabelPassesTheClickToItsButtonAndADisabledButtonPassesItOn) {
    SceneRunner run;
    Scene& s = run.scene();
    Lines out;
    SceneObject& panel = RectAt(s, "Panel", CanvasRoot(s).GetNode(), 0, 0, 300, 300);
    // The panel has a click handler but no graphic, so it cannot be hit itself and gets clicks
    // only from its children.
    panel.AddComponent<ClickProbe>(out);
    SceneObject& btn = RectAt(s, "Btn", panel.GetNode(), 0, 0, 100, 40);
    btn.AddComponent<Image>();
    Button& button = btn.AddComponent<Button>();
    button.AddListener([&] { out.push_back("Btn:button"); });
    // The label fills the button and lies on top of it, so the raycast meets the text first;
    // having no click handler, it leaves the click to its parent.
    Stretched(s, "Label", btn.GetNode()).AddComponent<Text>().SetText("Play");

    Pointer pointer{s};
    pointer.Click({50, 20});
    button.Interactable = false; // still the click's handler, but does nothing
    pointer.Click({50, 20});
    button.Interactable = true;
    button.SetEnabled(false);
    pointer.Click({50, 20});
    // The click in the middle leaves no entry: a button that is not interactable still takes it,
    // so it does not reach the panel. A disabled component is passed over.
    EXPECT_EQ(out, (Lines{"Btn:button", "Panel:click"}));
}

TEST(EventSystem, DragPastTheThresholdGoesToTheDragHandlerAndTakesThePressFromTheItemUnderIt) {
    SceneRunner run;
    Scene& s = run.scene();
    Lines out;
    SceneObject& list = RectAt(s, "List", CanvasRoot(s).GetNode(), 0, 0, 300, 300);
    list.AddComponent<Image>();
    list.AddComponent<DragProbe>(out);
    SceneObject& item = RectAt(s, "Item", list.GetNode(), 0, 0, 300, 50);
    item.AddComponent<Image>();
    // This probe takes presses but no drags, so the drag goes up to the list while the press stays
    // with the item.
    item.AddComponent<PressProbe>(out);

    Pointer pointer{s};
    pointer.Down({100, 25});
    pointer.Move({105, 25}); // under the threshold
    EXPECT_EQ(out, (Lines{"Item:down"}));
    // 35 pixels from the press, past the threshold: the item first gets its up, then the list gets
    // the begin and a first drag in the same step.
    pointer.Move({100, 60});
    pointer.Move({100, 60}); // no movement, no drag event
    pointer.Move({100, 80});
    pointer.Up({100, 25}); // the move to the release point drags too
    EXPECT_EQ(out, (Lines{"Item:down", "Item:up", "List:begin drag", "List:drag", "List:drag", "List:drag",
                          "List:end drag"}));

    // A press-and-drag on an element that handles both keeps its press: up, no click, end drag.
    out.clear();
    // Placed beside the list, on a canvas of higher order.
    SceneObject& slider = RectAt(s, "Slider", CanvasRoot(s, 1, "Top").GetNode(), 400, 0, 100, 100);
    slider.AddComponent<Image>();
    slider.AddComponent<EventProbe>(out);
    pointer.Down({450, 50});
    pointer.Up({450, 20});
    // One object handles both the press and the drag, so the press is not taken away when the drag
    // begins: the release over it brings the up and the click, then the end of the drag.
    EXPECT_EQ(out, (Lines{"Slider:enter", "Slider:down", "Slider:begin drag", "Slider:drag", "Slider:up",
                          "Slider:click", "Slider:end drag"}));
}

TEST(EventSystem, EnterAndExitFollowThePartOfTheChainThatChanged) {
    SceneRunner run;
    Scene& s = run.scene();
    Lines out;
    SceneObject& parent = RectAt(s, "Parent", CanvasRoot(s).GetNode(), 0, 0, 200, 200);
    parent.AddComponent<Image>();
    parent.AddComponent<EventProbe>(out);
    SceneObject& child = RectAt(s, "Child", parent.GetNode(), 0, 0, 50, 50);
    child.AddComponent<Image>();
    child.AddComponent<EventProbe>(out);

    Pointer pointer{s};
    // With no press before it, Up only brings the pointer to the point, so the journal holds no up
    // or click.
    pointer.Up({25, 25});
    pointer.Up({150, 150});
    pointer.Up({400, 400});
    // Entering goes from the outside in and leaving from the inside out. At (150, 150) only the
    // child is left; the parent stays under the pointer and gets no second enter.
    EXPECT_EQ(out, (Lines{"Parent:enter", "Child:enter", "Child:exit", "Parent:exit"}));
}

} // namespace
