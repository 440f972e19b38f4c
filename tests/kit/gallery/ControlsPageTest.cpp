// The gallery's controls page as shipped, worked through the pointer: each row's readout shows what its
// listener received.

#include "gallery/ControlsPage.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "tests/common/SceneRunner.h"
#include "tests/common/UIFixtures.h"
#include "widgets/ProccessBar.h"

#include <gtest/gtest.h>

namespace {

using ui_fixtures::Pointer;

// gtest builds a new fixture for each test, so the listeners' counts begin again each time and an
// expected text such as "2 clicks" holds just that test's clicks. The page is loaded by itself,
// without the gallery around it.
class ControlsPageScene : public ::testing::Test {
protected:
    ControlsPageScene() {
        Scene& s = run.scene();
        page = &s.Service<ResourceStore>().Load<ObjectTemplate>("Prefabs/Gallery/Controls")->Instantiate(s);
        run.Frames(1);
    }
    // Paths start at the page's "Column" child. A wrong path throws with its name, which gtest
    // reports as a failed test, instead of handing a null node to the caller.
    Node& at(const std::string& path) {
        Node* n = page->GetNode().Find("Column/" + path);
        if (!n) throw std::runtime_error("no " + path);
        return *n;
    }
    // Worked out again from the current rectangle at each call, so a click still lands after a
    // drag or a growing text box has moved things.
    Vec2 centre(const std::string& path) {
        const Rect r = at(path).AsUI()->ScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    void click(const std::string& path) { pointer.Click(centre(path)); }
    std::string readout(const std::string& row) {
        return at(row + "/Readout").GetComponent<Text>()->GetText();
    }

    // Members are built in this order: the log comes first so that it also catches errors from
    // loading the page, and `run` has to exist before `pointer` takes its scene.
    LogCapture log;
    SceneRunner run;
    Pointer pointer{run.scene()};
    SceneObject* page = nullptr;
};

TEST_F(ControlsPageScene, EveryReadoutCountsTheCallbacksItsListenerReceived) {
    click("OutlineRow/OutlineBtn");
    click("OutlineRow/OutlineBtn");
    EXPECT_EQ(readout("OutlineRow"), "OutlineListener: 2 clicks");

    click("GuideRow/GuideBtn");
    EXPECT_EQ(readout("GuideRow"), "GuideClick: target 1, guide 1 (target first)");

    const Vec2 pad = centre("PointerRow/Pad");
    pointer.Down(pad);
    pointer.Up(pad + Vec2(0, 200)); // released off the pad: the up still comes
    EXPECT_NE(readout("PointerRow").find("PointerDown 1 / PointerUp 1"), std::string::npos)
        << readout("PointerRow");

    const Vec2 square = centre("DragRow/Area/Square");
    // The 4 is the number of moves between press and release, and it comes back as "drag 4" in the
    // readout.
    pointer.DragTo(square, square + Vec2(40, 0), 4);
    EXPECT_EQ(readout("DragRow"), "DragListener: begin 1, drag 4, end 1");
    EXPECT_NEAR(centre("DragRow/Area/Square").x, square.x + 40, 10.0f) << "the square follows the drags";

    click("ToggleRow/Toggle");
    click("ToggleRow/Toggle");
    EXPECT_EQ(readout("ToggleRow"), "ToggleListener: off, changes 2");

    // The rows above are checked with no frame in between; the timer needs time to pass before its
    // readout is read.
    run.Frames(30);
    EXPECT_NE(readout("TimerRow").find("last 0.50 s"), std::string::npos) << readout("TimerRow");
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(ControlsPageScene, TheSliderDrivesTheBarAndTheTextBoxWhoseHeightFollowsItsWords) {
    const Rect track = at("SliderRow/Slider").AsUI()->ScreenRect();
    // The drag starts just inside the left end and stops on the right edge, so the released value
    // is the full 1.00.
    pointer.DragTo({track.x + 2, track.y + track.height / 2},
                   {track.x + track.width, track.y + track.height / 2});
    EXPECT_EQ(readout("SliderRow"), "SliderListener: released at 1.00");
    // The slider's readout is right at the release, but the bar gets 60 frames to reach the value.
    run.Frames(60);
    EXPECT_FLOAT_EQ(at("BarRow/Back/Fill").GetComponent<ProccessBar>()->Value, 1.0f);
    EXPECT_EQ(readout("BarRow"), "ProccessBar: reached 1.00, ends 1");

    UINode& box = *at("TextRow/TextBox").AsUI();
    EXPECT_FLOAT_EQ(box.SizeDelta.x, 440);
    // Copied before the clicks, because `box` is a reference and its height changes with the text.
    const float oneLine = box.SizeDelta.y;
    for (int i = 0; i < 11; ++i)
        click("TextRow/MoreBtn");
    EXPECT_GT(box.SizeDelta.y, oneLine * 1.5f);
    EXPECT_FLOAT_EQ(at("TextRow/TextBox/Underline").AsUI()->SizeDelta.x, 460);
}

TEST_F(ControlsPageScene, TheDropDownsChoiceShowsInItsLabelAndReadout) {
    click("DropDownRow/DropDown");
    Node& list = at("DropDownRow/DropDown/Panel/List");
    Node* blue = nullptr;
    // The active check comes first, so the text of an inactive child is not looked at.
    for (Node* item : list.Children())
        if (item->Owner().ActiveSelf() && item->Find("Text")->GetComponent<Text>()->GetText() == "Blue")
            blue = item;
    ASSERT_NE(blue, nullptr);
    const Rect r = blue->AsUI()->ScreenRect();
    pointer.Click({r.x + r.width / 2, r.y + r.height / 2});
    EXPECT_EQ(at("DropDownRow/DropDown/Label").GetComponent<Text>()->GetText(), "Blue");
    EXPECT_EQ(readout("DropDownRow"), "DropDownListener: chose Blue (#2)");
}

TEST_F(ControlsPageScene, AClickBesideTheOpenDropDownFallsOnItsMaskAndClosesIt) {
    click("DropDownRow/DropDown");
    Node& panel = at("DropDownRow/DropDown/Panel");
    ASSERT_TRUE(panel.Owner().ActiveSelf());
    // The click goes by screen position, not to the button object, so whatever lies on top there
    // receives it.
    click("OutlineRow/OutlineBtn"); // under the mask: the button hears nothing
    EXPECT_FALSE(panel.Owner().ActiveSelf());
    EXPECT_EQ(readout("OutlineRow"), "OutlineListener: press the button");
    EXPECT_EQ(readout("DropDownRow"), "DropDownListener: pick a colour"); // nothing chosen
}

} // namespace
