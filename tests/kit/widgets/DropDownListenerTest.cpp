/*
 * Drives a drop-down built from a JSON template with pointer clicks and checks what it lists,
 * reports and shows, and how large its panel becomes. DropDownScene sets it up in the order the
 * widget is used here: Init, the callback, the options, then AddDropDownOver, which brings the
 * label up to date. An opening fills the list with the options other than the current one, and a
 * click on an item closes it, runs the callback and then changes the label. Items made by one
 * opening are kept for the next, so the helpers look at active state as well as at the item
 * component.
 */
#include "widgets/DropDownListener.h"

#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/common/SceneRunner.h"
#include "tests/common/UIFixtures.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

namespace {

using namespace ui_fixtures;
using Lines = std::vector<std::string>;

/// A drop-down at the top left of the screen: the 200 x 40 element with its label, and below it the closed
/// panel whose list (a vertical layout group, with a bottom padding that no size counts) holds the inactive
/// item template with a text.
std::string dropDownJson(float itemHeight, float spacing, float paddingTop) {
    // Doubled braces come out as single ones. The numbered places are needed because the spacing
    // {1} and top padding {2} appear in the text before the item height {0}. The texts have
    // RaycastTarget off so that a click on them reaches the image behind.
    return fmt::format(R"({{
  "name": "DropDown",
  "rect": {{"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [200, 40]}},
  "components": [
    {{"type": "Image"}},
    {{"type": "DropDownListener", "fields": {{"Content": "Panel", "Item": "Panel/List/Item",
                                             "Label": {{"node": "Label", "component": "Text"}}}}}}
  ],
  "children": [
    {{"name": "Label", "rect": {{"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
     "components": [{{"type": "Text", "fields": {{"Text": "pick", "RaycastTarget": false}}}}]}},
    {{"name": "Panel", "active": false,
     "rect": {{"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 1], "sizeDelta": [0, 10]}},
     "components": [{{"type": "Image"}}],
     "children": [
       {{"name": "List", "rect": {{"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 10]}},
        "components": [{{"type": "VerticalLayoutGroup", "fields": {{"Spacing": {1}, "PaddingTop": {2},
                                                             "PaddingBottom": 7}}}}],
        "children": [
          {{"name": "Item", "active": false, "rect": {{"sizeDelta": [200, {0}]}},
           "components": [{{"type": "Image"}}],
           "children": [{{"name": "Text", "rect": {{"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                          "components": [{{"type": "Text", "fields": {{"RaycastTarget": false}}}}]}}]}}
        ]}}
     ]}}
  ]
}})",
                       itemHeight, spacing, paddingTop);
}

// Kept apart from the gtest fixture so that one test can build several drop-downs, each in a scene
// of its own.
struct DropDownScene {
    void make(const Lines& options, float itemHeight = 40, float spacing = 5, float paddingTop = 10) {
        Scene& s = run.scene();
        root = FromTemplate(s, dropDownJson(itemHeight, spacing, paddingTop), &CanvasRoot(s).GetNode());
        dropDown = root->GetComponent<DropDownListener>();
        dropDown->Init();
        // Besides the index, the callback notes the label as it stands at that moment, which lets
        // a test tell whether the label changes before or after the callback.
        dropDown->SetDropDownCallBack([this](int i) {
            picked.push_back(i);
            labelsAtCallBack.push_back(label());
        });
        for (const std::string& o : options)
            dropDown->AddDropDownOption(o);
        dropDown->AddDropDownOver();
        run.Frames(1);
    }
    // The element is 200 x 40 in the top left corner of a screen 960 high, so it covers y 920 to
    // 960 and this is its centre.
    void clickDropDown() { pointer.Click({100, 940}); }
    /// "<text>#<index>" of the items shown, top to bottom.
    Lines shown() {
        std::vector<std::pair<float, std::string>> items;
        for (Node* child : list().Children()) {
            // Asks for activity through the parents too, so a closed panel gives an empty list
            // even if its items are active themselves.
            if (!child->Owner().ActiveInHierarchy() || child->Name() != "Item") continue;
            const auto* item = child->GetComponent<NewDropDownItem>();
            if (!item) continue; // the template itself
            // Screen y grows upwards, so it is negated for the ascending sort: items at 870 and
            // 825 become -870 and -825, and the upper one comes first.
            items.emplace_back(-child->AsUI()->ScreenRect().y,
                               child->Find("Text")->GetComponent<Text>()->GetText() + "#" +
                                   std::to_string(item->Index()));
        }
        std::sort(items.begin(), items.end());
        Lines out;
        for (auto& [y, text] : items)
            out.push_back(text);
        return out;
    }
    void clickItem(const std::string& text) {
        for (Node* child : list().Children()) {
            const auto* item = child->GetComponent<NewDropDownItem>();
            // Inactive items are passed over, since one kept from an earlier opening may still
            // hold a matching text.
            if (item && child->Owner().ActiveSelf() && item->GetText() == text) {
                const Rect r = child->AsUI()->ScreenRect();
                pointer.Click({r.x + r.width / 2, r.y + r.height / 2});
                return;
            }
        }
        // Marks the test as failed but does not stop it, so the checks after the call still run.
        ADD_FAILURE() << "no item " << text;
    }
    Node& list() { return *root->GetNode().Find("Panel/List"); }
    std::string label() { return root->GetNode().Find("Label")->GetComponent<Text>()->GetText(); }
    float height(const char* path) { return root->GetNode().Find(path)->AsUI()->SizeDelta.y; }

    SceneRunner run;
    // Takes its scene from `run`, which therefore has to be declared first.
    Pointer pointer{run.scene()};
    SceneObject* root = nullptr;
    DropDownListener* dropDown = nullptr;
    std::vector<int> picked;
    Lines labelsAtCallBack; // what the label showed when the callback ran
};

class DropDownFixture : public ::testing::Test, public DropDownScene {};

TEST_F(DropDownFixture, AnOpeningListsTheOtherOptionsAndASelectionClosesReportsAndShowsIt) {
    make({"A", "B", "C"});
    EXPECT_EQ(label(), "A");
    clickDropDown();
    EXPECT_TRUE(dropDown->IsOpen());
    // The number is the option's own index, not its row: with A current, B stands in the first row
    // and is still #1.
    EXPECT_EQ(shown(), (Lines{"B#1", "C#2"}));
    clickItem("C");
    EXPECT_FALSE(dropDown->IsOpen());
    EXPECT_EQ(picked, (std::vector<int>{2}));
    EXPECT_EQ(labelsAtCallBack, (Lines{"A"})) << "the label changes after the callback";
    EXPECT_EQ(label(), "C");
    // Spoils the label by hand, so that the later check for "C" proves the opening wrote it again.
    root->GetNode().Find("Label")->GetComponent<Text>()->SetText("stale");
    clickDropDown();
    EXPECT_EQ(shown(), (Lines{"A#0", "B#1"}));
    EXPECT_EQ(label(), "C") << "an opening shows the current option";
}

// With n items shown, one less than the options, the list is n heights plus n - 1 spacings, and
// the panel adds the top padding and two spacings. Three options at height 40, spacing 5 and
// padding 10 give 2 * 40 + 5 = 85 and 85 + 10 + 10 = 105. The template's bottom padding of 7 is in
// neither.
TEST_F(DropDownFixture, ThePanelAndItsListAreSizedToTheItemsShown) {
    struct Case {
        int Options;
        float ItemHeight, Spacing, PaddingTop;
        float List, Panel;
    } cases[] = {
        {3, 40, 5, 10, 85, 105}, // two items
        {2, 40, 5, 10, 40, 60},  // one item: no spacing between, two around
        {5, 30, 0, 8, 120, 128},
        {1, 40, 5, 10, 0, 20}, // nothing to list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Options);
        // A new scene for each case, since a second Init on the same drop-down would keep the
        // options of the case before.
        DropDownScene f;
        Lines options;
        for (int i = 0; i < c.Options; ++i)
            options.push_back(std::string(1, static_cast<char>('A' + i)));
        f.make(options, c.ItemHeight, c.Spacing, c.PaddingTop);
        f.clickDropDown();
        EXPECT_FLOAT_EQ(f.height("Panel/List"), c.List);
        EXPECT_FLOAT_EQ(f.height("Panel"), c.Panel);
    }
}

TEST_F(DropDownFixture, TheLayoutGroupPlacesTheItemsBelowThePaddingSpacedApart) {
    make({"A", "B", "C"});
    clickDropDown();
    // The panel hangs from the drop-down's bottom at 920; the list's top is the panel's.
    std::vector<float> tops;
    // The rectangle's y is its lower edge, so the item height of 40 is added to get the top.
    for (Node* child : list().Children())
        if (child->Owner().ActiveSelf()) tops.push_back(child->AsUI()->ScreenRect().y + 40);
    // 920 less the padding of 10 is 910; one item of 40 and a spacing of 5 further down is 865.
    EXPECT_EQ(tops, (std::vector<float>{910, 865}));
}

TEST_F(DropDownFixture, ALaterOpeningReusesTheItemsInOrder) {
    make({"A", "B", "C"});
    clickDropDown();
    std::vector<Node*> first;
    // Activity is not asked for here, so items kept but hidden are compared too; the template
    // drops out because it has no NewDropDownItem.
    for (Node* child : list().Children())
        if (child->GetComponent<NewDropDownItem>()) first.push_back(child);
    // Counts creations, not living objects, so destroying the items and making them again would
    // show as well.
    const uint64_t made = run.scene().ObjectsCreated();
    clickDropDown(); // closes
    clickDropDown();
    EXPECT_EQ(run.scene().ObjectsCreated(), made);
    std::vector<Node*> second;
    for (Node* child : list().Children())
        if (child->GetComponent<NewDropDownItem>()) second.push_back(child);
    EXPECT_EQ(second, first);
    EXPECT_EQ(shown(), (Lines{"B#1", "C#2"}));
    EXPECT_TRUE(picked.empty()); // closing by a click on the drop-down selects nothing
}

TEST_F(DropDownFixture, ASecondInitKeepsOptionsAndIndexAndSetIndexWaitsForTheLabel) {
    make({"A", "B", "C"});
    dropDown->SetIndex(1);
    // Init after SetIndex must not put the index back to 0. The label still says A, because the
    // new index reaches it with AddDropDownOver below.
    dropDown->Init();
    EXPECT_EQ(dropDown->CurIndex(), 1);
    EXPECT_EQ(label(), "A");
    dropDown->AddDropDownOver();
    EXPECT_EQ(label(), "B");
    clickDropDown();
    EXPECT_EQ(shown(), (Lines{"A#0", "C#2"}));
    // Calls the mask's handler directly, without a pointer click beside the panel.
    dropDown->onMaskClicked();
    EXPECT_FALSE(dropDown->IsOpen());
}

} // namespace
