/*
 * Opens the whole gallery scene and works it through its own buttons, checking page turns,
 * stopping and playing of animations, a burst that counts its hits, and a toast that hides itself.
 * The fixture adds one page before the first frame, then each test finds its controls by path from
 * the scene's root. Tests of the animation page first find the row whose Demo node carries a given
 * component and build the paths of its buttons and labels from that row. Time moves only when a
 * test runs frames, so waits are part of each check.
 */
#include "gallery/Gallery.h"
#include "anim/AutoHide.h"
#include "anim/FrameAnim.h"
#include "anim/PositionAnim.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/core/UINode.h"
#include "engine/ui/Text.h"
#include "gallery/AnimPage.h"
#include "tests/common/SceneRunner.h"
#include "tests/common/UIFixtures.h"

#include <gtest/gtest.h>

namespace {

using ui_fixtures::Pointer;

/// The shipped gallery scene, with a last page of the test's own, so the page turns do not depend on how
/// many pages ship. Every button is pressed and released through the pointer, as a player would.
class GalleryScene : public ::testing::Test {
protected:
    GalleryScene() {
        Scene& s = run.scene();
        root = &s.Service<ResourceStore>().Load<ObjectTemplate>("Scenes/Gallery")->Instantiate(s);
        gallery = root->GetComponent<Gallery>();
        // The extra page joins the list before the first frame, so the opening title already
        // counts it.
        SceneObject& extra = s.CreateUIObject("Extra", root->GetNode().Find("Pages"));
        gallery->Pages.emplace_back(&extra);
        page = &root->GetNode().Find("Pages/Animation")->Owner();
        run.Frames(1);
    }
    Node& at(const char* path) { return *root->GetNode().Find(path); }
    // The click lands on the pivot, so a button's pivot has to lie within the area that takes the
    // press.
    void press(const char* path) { pointer.Click(at(path).AsUI()->PivotScreenPoint()); }
    std::string text(const char* path) { return at(path).GetComponent<Text>()->GetText(); }
    // Rows are recognised by the component on their Demo child, so their names and order are free
    // to change. ADD_FAILURE does not stop the test; the page's node is returned just to have a
    // valid reference.
    Node& row(const char* component) {
        for (Node* r : at("Pages/Animation").Children())
            if (Node* demo = r->Find("Demo"); demo && demoHas(*demo, component)) return *r;
        ADD_FAILURE() << "no row shows " << component;
        return at("Pages/Animation");
    }
    // Compares type names, so a test can pick a row with a plain string, as the loop over two
    // types below does.
    static bool demoHas(Node& demo, const std::string& type) {
        std::vector<Component*> all;
        demo.Owner().GetComponents(all);
        return std::any_of(all.begin(), all.end(), [&](Component* c) { return c->TypeName() == type; });
    }
    std::string pathOf(Node& n) { return n.PathFrom(root->GetNode()); }

    LogCapture log;
    SceneRunner run;
    Pointer pointer{run.scene()};
    SceneObject* root = nullptr;
    Gallery* gallery = nullptr;
    SceneObject* page = nullptr;
};

TEST_F(GalleryScene, PageButtonsTurnPagesBothWaysAndTheTitleFollows) {
    // Counted after the fixture added its page. With 3 pages the title starts as "Animation
    // (1/3)", and stepping back from there must give "Extra  (3/3)".
    const std::string n = std::to_string(gallery->Pages.size());
    ASSERT_GE(gallery->Pages.size(), 3u) << "the shipped pages and the test's own";
    EXPECT_EQ(text("Bar/Title"), "Animation  (1/" + n + ")");
    EXPECT_TRUE(page->ActiveSelf());
    press("Bar/Prev"); // wraps round to the last page
    EXPECT_EQ(text("Bar/Title"), "Extra  (" + n + "/" + n + ")");
    EXPECT_FALSE(page->ActiveSelf());
    EXPECT_TRUE(gallery->Pages.back()->ActiveSelf());
    press("Bar/Next");
    EXPECT_TRUE(page->ActiveSelf());
    // Every shipped page opens in turn, one at a time, without a content error.
    for (size_t i = 1; i < gallery->Pages.size(); ++i) {
        press("Bar/Next");
        EXPECT_EQ(text("Bar/Title"),
                  gallery->Pages[i]->Name() + "  (" + std::to_string(i + 1) + "/" + n + ")");
        // Checks the whole list after each turn, so a page left open behind the new one is caught
        // too.
        for (size_t j = 0; j < gallery->Pages.size(); ++j)
            EXPECT_EQ(gallery->Pages[j]->ActiveSelf(), i == j) << gallery->Pages[j]->Name();
        // Half a minute is not needed here: 30 frames let the opened page run its own updates, so
        // that errors it logs after opening reach the final check.
        run.Frames(30);
    }
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>());
}

TEST_F(GalleryScene, StopAndPlayButtonsReachThePositionTweenAndTheFlipBook) {
    for (const char* type : {"PositionAnim", "FrameAnim"}) {
        SCOPED_TRACE(type);
        const std::string r = pathOf(row(type));
        // The joined path is a temporary that lives until the end of the full expression, so its
        // c_str() stays valid for the call. It must not be stored.
        Node& demo = at((r + "/Demo").c_str());
        run.Frames(30);
        press((r + "/Stop").c_str());
        // Sampled after Stop, as a copy, so the 30 frames that follow must leave the position
        // exactly as it was.
        const Vec2 frozen = demo.AsUI()->AnchoredPosition;
        // Null on the tween's row. The flip book is then judged by its frame index and the tween
        // by its position, as a flip book need not move its node.
        const auto* book = demo.GetComponent<FrameAnim>();
        const int frame = book ? book->Index() : 0;
        run.Frames(30);
        EXPECT_EQ(demo.AsUI()->AnchoredPosition, frozen);
        if (book) {
            EXPECT_EQ(book->Index(), frame);
        }
        EXPECT_NE(text((r + "/Label").c_str()).find("stopped"), std::string::npos)
            << text((r + "/Label").c_str());
        press((r + "/Play").c_str());
        run.Frames(20);
        EXPECT_NE(text((r + "/Label").c_str()).find("playing"), std::string::npos);
        if (book) {
            EXPECT_NE(book->Index(), frame);
        } else {
            EXPECT_NE(demo.AsUI()->AnchoredPosition, frozen);
        }
    }
}

TEST_F(GalleryScene, TheBurstButtonFliesEveryItemIntoTheMovingCounterWhichCountsThem) {
    const std::string r = pathOf(row("AutoFlyTo"));
    run.RunFor(4); // the burst on opening lands
    // A reference to the live component, so Hits() read later includes the second burst.
    const AnimPage& anim = *page->GetComponent<AnimPage>();
    ASSERT_EQ(anim.Hits(), anim.BurstSize);
    Node& counter = at((r + "/Counter").c_str());
    const float counterX = counter.AsUI()->AnchoredPosition.x;
    const size_t made = at((r + "/Demo").c_str()).ChildCount(); // at most as many as were in flight at once
    // Fewer children than items in the burst means that some were used more than once within a
    // single burst.
    EXPECT_LT(made, static_cast<size_t>(anim.BurstSize));
    press((r + "/Play").c_str());
    run.RunFor(4);
    // Play adds to the count instead of starting it again: with a burst of 10, the counter would
    // go from 10 to 20.
    EXPECT_EQ(anim.Hits(), 2 * anim.BurstSize);
    EXPECT_EQ(text((r + "/Counter/Count").c_str()), std::to_string(2 * anim.BurstSize));
    EXPECT_NE(counter.AsUI()->AnchoredPosition.x, counterX);
    EXPECT_EQ(at((r + "/Demo").c_str()).ChildCount(), made); // the same burst again: the pool is reused
}

TEST_F(GalleryScene, TheAutoHidePlayButtonShowsAToastThatGoesAfterItsTime) {
    Node& r = row("AutoHide");
    // Counts anew at each call by walking the row's children; a name that matches adds 1, another
    // adds 0.
    const auto toasts = [&] {
        int n = 0;
        for (Node* child : r.Children())
            n += child->Name() == "Toast";
        return n;
    };
    run.RunFor(4); // the toast of the opening has gone
    EXPECT_EQ(toasts(), 0);
    press((pathOf(r) + "/Play").c_str());
    run.Frames(1);
    EXPECT_EQ(toasts(), 1);
    // The wait is taken from the component's own setting, so it follows the shipped value, with
    // 0.1 s to spare for the frame steps.
    const float hide = r.Find("Demo")->GetComponent<AutoHide>()->HideTime;
    run.RunFor(hide + 0.1f);
    EXPECT_EQ(toasts(), 0);
}

} // namespace
