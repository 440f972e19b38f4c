/*
 * Checks that a toggle's listener passes each change on to the callback and parameter attached
 * last, and that it logs a message when its object has no toggle. Clicks drive the real toggle,
 * and a shared journal shows which callback answered, with which parameter and state.
 */
#include "widgets/ToggleListener.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "tests/common/SceneRunner.h"
#include "tests/common/UIFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace ui_fixtures;
using Lines = std::vector<std::string>;

TEST(ToggleListener, ReportsEachChangeWithTheLatestCallbackAndParameter) {
    SceneRunner run;
    Scene& s = run.scene();
    SceneObject& o = RectAt(s, "Music", CanvasRoot(s).GetNode(), 0, 0, 40, 40);
    o.AddComponent<Image>();
    Toggle& toggle = o.AddComponent<Toggle>();
    Lines out;
    const auto journal = [&](const std::string& tag) {
        // The tag is copied because each callback is kept after this call returns, while the
        // journal is shared by reference.
        return [&out, tag](Handle<Node> obj, Any p, bool v) {
            out.push_back(tag + ":" + obj->Name() + ":" + std::any_cast<std::string>(p) +
                          (v ? ":on" : ":off"));
        };
    };
    ToggleListener::SetToggleCallBack(o.GetNode(), journal("first"), std::string("a"));
    Pointer pointer{s};
    pointer.Click({20, 20});
    ToggleListener::SetToggleCallBack(o.GetNode(), journal("second"), std::string("b"));
    pointer.Click({20, 20});
    // Adds no line to the journal. It puts the toggle on, so that the direct call with false below
    // differs from the toggle's real state.
    toggle.SetIsOnWithoutNotify(true);
    o.GetComponent<ToggleListener>()->CallBack(false); // as a change would; the toggle stays
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_EQ(out, (Lines{"first:Music:a:on", "second:Music:b:off", "second:Music:b:off"}));
    std::vector<ToggleListener*> listeners;
    o.GetComponents(listeners);
    // Attaching a second time reused the component; two of them would report every click twice.
    EXPECT_EQ(listeners.size(), 1u);
}

TEST(ToggleListener, WithoutAToggleItSaysSoOnCreation) {
    SceneRunner run;
    LogCapture log;
    SceneObject& o = run.scene().CreateUIObject("Bare");
    ToggleListener::SetToggleCallBack(o.GetNode(), nullptr, Any());
    EXPECT_TRUE(log.Contains("ToggleListener on 'Bare': no Toggle on the object"));
}

} // namespace
