/*
 * Checks toggles in a group and on their own: clicks and setters change IsOn, the check mark image
 * follows it, and the group decides which toggles may be on together. The radio fixture reads
 * three grouped toggles from a template and lets their listeners write to one shared list, so the
 * order of notifications across toggles can be compared. The two tests after it build their
 * objects in code, one to join a group by hand and one for a toggle without a group.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Image.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/common/SceneRunner.h"
#include "tests/common/UIFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace ui_fixtures;
using Lines = std::vector<std::string>;

/// Three 40 x 40 toggles A, B, C in a row at y 0 (x 0, 50, 100), each with a check mark, in one group;
/// A starts on. Read from a template.
constexpr const char* kRadio = R"({
  "name": "Radio",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "ToggleGroup"}],
  "children": [
    {"name": "A", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [40, 40]},
     "components": [{"type": "Image"}, {"type": "Toggle", "fields": {"Checkmark": {"node": "A/Check", "component": "Image"},
                                                                        "Group": {"node": "", "component": "ToggleGroup"}, "IsOn": true}}],
     "children": [{"name": "Check", "rect": {"sizeDelta": [20, 20]}, "components": [{"type": "Image", "fields": {"RaycastTarget": false}}]}]},
    {"name": "B", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [40, 40], "anchoredPosition": [50, 0]},
     "components": [{"type": "Image"}, {"type": "Toggle", "fields": {"Checkmark": {"node": "B/Check", "component": "Image"},
                                                                        "Group": {"node": "", "component": "ToggleGroup"}}}],
     "children": [{"name": "Check", "rect": {"sizeDelta": [20, 20]}, "components": [{"type": "Image", "fields": {"RaycastTarget": false}}]}]},
    {"name": "C", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [40, 40], "anchoredPosition": [100, 0]},
     "components": [{"type": "Image"}, {"type": "Toggle", "fields": {"Checkmark": {"node": "C/Check", "component": "Image"},
                                                                        "Group": {"node": "", "component": "ToggleGroup"}}}],
     "children": [{"name": "Check", "rect": {"sizeDelta": [20, 20]}, "components": [{"type": "Image", "fields": {"RaycastTarget": false}}]}]}
  ]
})";

class RadioFixture : public ::testing::Test {
protected:
    RadioFixture() {
        Scene& s = run.scene();
        radio = FromTemplate(s, kRadio, &CanvasRoot(s).GetNode());
        for (const char* name : {"A", "B", "C"}) {
            Toggle& t = toggle(name);
            // The name is captured as a pointer, which stays valid after the loop because it
            // points to a string literal.
            t.AddListener(
                [this, name](bool on) { heard.push_back(std::string(name) + (on ? ":on" : ":off")); });
        }
        // The listeners are attached before this first frame, so a notification sent while
        // starting would land in the list. The tests that expect an empty list depend on there
        // being none.
        run.Frames(1);
    }
    // The name must be that of a direct child of the radio node with a Toggle on it, since neither
    // lookup is checked.
    Toggle& toggle(const char* name) { return *radio->GetNode().Find(name)->GetComponent<Toggle>(); }
    ToggleGroup& group() { return *radio->GetComponent<ToggleGroup>(); }
    // Gives the toggles from A to C as digits, 1 for on: "010" means that B alone is on. It also
    // expects the check marks to agree with IsOn, so a call to it can fail the test by itself.
    std::string state() {
        std::string out;
        for (const char* name : {"A", "B", "C"}) {
            const bool check =
                radio->GetNode().Find(std::string(name) + "/Check")->GetComponent<Image>()->Enabled();
            EXPECT_EQ(check, toggle(name).IsOn()) << name << "'s check mark";
            out += toggle(name).IsOn() ? '1' : '0';
        }
        return out;
    }
    // Takes the left edge of a toggle and presses its centre: click(50) lands at (70, 20), inside
    // B.
    void click(float x) { pointer.Click({x + 20, 20}); }

    SceneRunner run;
    Pointer pointer{run.scene()};
    SceneObject* radio = nullptr;
    Lines heard;
};

TEST_F(RadioFixture, SwitchingOneOnSwitchesTheOthersOffAndTheirListenersHearFirst) {
    EXPECT_EQ(state(), "100");
    click(50);
    EXPECT_EQ(state(), "010");
    click(100);
    EXPECT_EQ(state(), "001");
    // The toggle being switched off is heard before the one that replaces it, so a listener of the
    // new toggle runs after the old one has reported off.
    EXPECT_EQ(heard, (Lines{"A:off", "B:on", "B:off", "C:on"}));
}

TEST_F(RadioFixture, TheLastToggleOnStaysOnUnlessTheGroupAllowsSwitchingOff) {
    click(0);
    EXPECT_EQ(state(), "100");
    // The refused click is silent too; A does not report off and then on again.
    EXPECT_TRUE(heard.empty());
    // Read at the time of a click, so the change works on a group that is already running.
    group().AllowSwitchOff = true;
    click(0);
    EXPECT_EQ(state(), "000");
    EXPECT_FALSE(group().AnyTogglesOn());
    EXPECT_EQ(heard, (Lines{"A:off"}));
}

TEST_F(RadioFixture, SettingWithoutNotifyMovesTheGroupSilently) {
    // The group rule still holds on the silent path: A goes off as C comes on, and neither
    // listener is told.
    toggle("C").SetIsOnWithoutNotify(true);
    EXPECT_EQ(state(), "001");
    EXPECT_TRUE(heard.empty());
}

TEST_F(RadioFixture, ADisabledToggleLeavesTheGroup) {
    toggle("C").SetEnabled(false);
    // Disabling takes effect on the member list at once, without a frame in between.
    EXPECT_EQ(group().Toggles().size(), 2u);
    toggle("C").SetIsOn(true); // on its own now
    // Two toggles are on because C is no longer a member: the group neither switches A off nor
    // holds C back.
    EXPECT_EQ(state(), "101");
}

TEST(ToggleGroup, AGroupWithNoneOnSwitchesItsFirstOnAtStart) {
    SceneRunner run;
    Scene& s = run.scene();
    Node& root = CanvasRoot(s).GetNode();
    ToggleGroup& group = root.Owner().AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 2; ++i) {
        SceneObject& o = RectAt(s, "T" + std::to_string(i), root, 50.0f * static_cast<float>(i), 0, 40, 40);
        Toggle& t = o.AddComponent<Toggle>();
        t.Group = Handle<ToggleGroup>(&group);
        t.SetEnabled(false); // joins the group when enabled again
        t.SetEnabled(true);
        toggles.push_back(&t);
    }
    // The group makes its choice in this frame; the test has switched neither toggle on itself.
    run.Frames(1);
    EXPECT_TRUE(toggles[0]->IsOn());
    EXPECT_FALSE(toggles[1]->IsOn());
}

TEST(Toggle, AClickFlipsAToggleOnItsOwnUnlessItIsNotInteractable) {
    SceneRunner run;
    Scene& s = run.scene();
    SceneObject& o = RectAt(s, "Sound", CanvasRoot(s).GetNode(), 0, 0, 40, 40);
    o.AddComponent<Image>();
    Image& check = Stretched(s, "Check", o.GetNode()).AddComponent<Image>();
    Toggle& t = o.AddComponent<Toggle>();
    // The mark is a separate image under the toggle, linked by hand here where the radio template
    // names it by path.
    t.Checkmark = Handle<Graphic>(&check);
    Lines heard;
    t.AddListener([&](bool on) { heard.push_back(on ? "on" : "off"); });
    Pointer pointer{s};
    pointer.Click({20, 20});
    // With no group to keep it on, a second click switches the toggle off again.
    pointer.Click({20, 20});
    t.Interactable = false;
    pointer.Click({20, 20});
    // The third click would have added another "on" and left both the toggle and its mark on.
    EXPECT_EQ(heard, (Lines{"on", "off"}));
    EXPECT_FALSE(t.IsOn());
    EXPECT_FALSE(check.Enabled());
}

} // namespace
