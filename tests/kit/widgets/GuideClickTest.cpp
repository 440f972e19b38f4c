/*
 * Checks that a click on an element wired by GuideClick::AddCallBack fires the ClickListener found
 * below another node and then the element's own callback. Both sides write through journal() into
 * out, so one comparison covers which callbacks ran, in what order, and with which object and
 * parameter.
 */
#include "widgets/GuideClick.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "tests/common/SceneRunner.h"
#include "tests/common/UIFixtures.h"
#include "widgets/ClickListener.h"

#include <gtest/gtest.h>

namespace {

using namespace ui_fixtures;
using Lines = std::vector<std::string>;

/// A guide element over the left half of the screen; the target "Shop" with its listener on an inner child
/// "Shop/Icon", and an inactive child before it whose listener must not be fired.
class GuideFixture : public ::testing::Test {
protected:
    GuideFixture() {
        Scene& s = run.scene();
        Node& root = CanvasRoot(s).GetNode();
        guide = &RectAt(s, "Guide", root, 0, 0, 100, 100);
        guide->AddComponent<Image>();
        target = &RectAt(s, "Shop", root, 200, 0, 100, 100);
        SceneObject& hidden = Stretched(s, "Hidden", target->GetNode());
        ClickListener::AddCallBack(hidden.GetNode(), journal("hidden"), std::string("h"));
        hidden.SetActive(false);
        icon = &Stretched(s, "Icon", target->GetNode());
        ClickListener::AddCallBack(icon->GetNode(), journal("target"), std::string("shop"));
    }
    std::function<void(Handle<Node>, Any)> journal(const std::string& tag) {
        // The tag is captured by value because the returned function outlives the argument.
        // Parameters must be held as std::string, hence the explicit std::string("g") at the
        // callers: any_cast throws on a string literal's pointer.
        return [this, tag](Handle<Node> obj, Any p) {
            out.push_back(tag + ":" + obj->Name() + ":" +
                          (p.has_value() ? std::any_cast<std::string>(p) : "-"));
        };
    }

    SceneRunner run;
    Pointer pointer{run.scene()};
    Lines out;
    SceneObject* guide = nullptr;
    SceneObject* target = nullptr;
    SceneObject* icon = nullptr;
};

TEST_F(GuideFixture, AClickFiresTheTargetsListenerFirstEvenWhenItIsSwitchedOff) {
    struct Case {
        const char* Name;
        // When false, an empty function is registered, and then the target's listener stays silent
        // as well.
        bool OwnCallBack;
        bool TargetOff;
        Lines Expected;
    } cases[] = {
        {"on", true, false, {"target:Icon:shop", "guide:Guide:g"}},
        {"target switched off", true, true, {"target:Icon:shop", "guide:Guide:g"}},
        {"no own callback", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        out.clear();
        // Set again for each row, so the last one runs with the listener on and its silence comes
        // from the missing callback alone.
        icon->GetComponent<ClickListener>()->SetEnable(!c.TargetOff);
        // Registers on the same guide each time; the single guide entry expected in the second row
        // shows that a new registration replaces the earlier one.
        GuideClick::AddCallBack(guide->GetNode(), Handle<Node>(target->GetNode()),
                                c.OwnCallBack ? journal("guide") : nullptr, std::string("g"));
        pointer.Click({50, 50});
        EXPECT_EQ(out, c.Expected);
    }
}

TEST_F(GuideFixture, ATargetWithoutAListenerIsReportedAndTheGuideStillDoesItsPart) {
    LogCapture log;
    // The guide is its own target here, and it carries no ClickListener.
    GuideClick::AddCallBack(guide->GetNode(), Handle<Node>(guide->GetNode()), journal("guide"),
                            std::string("g"));
    pointer.Click({50, 50});
    EXPECT_EQ(out, (Lines{"guide:Guide:g"}));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("GuideClick on 'Guide': the target 'Guide' has no active ClickListener"));
}

} // namespace
