/*
 * Checks that a slider's listener reports the value once, at the release, and stays silent while
 * the handle is dragged or the value is set from code. The fixture attaches a first callback with
 * its parameter, and the journal records tag, node name, parameter and value, which shows whose
 * callback answered.
 */
#include "widgets/SliderListener.h"

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "tests/common/SceneRunner.h"
#include "tests/common/UIFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace ui_fixtures;
using Lines = std::vector<std::string>;

/// A 200 x 20 slider from 0 to 1 at (0, 100), with its listener.
class SliderListenerFixture : public ::testing::Test {
protected:
    SliderListenerFixture() {
        Scene& s = run.scene();
        SceneObject& o = RectAt(s, "Volume", CanvasRoot(s).GetNode(), 0, 100, 200, 20);
        o.AddComponent<Image>();
        slider = &o.AddComponent<Slider>();
        SliderListener::SetSliderListenerCallBack(o.GetNode(), journal("first"), std::string("p1"));
        listener = o.GetComponent<SliderListener>();
    }
    SliderListener::ValueChangeCallBack journal(const std::string& tag) {
        return [this, tag](Handle<Node> trans, Any p, float v) {
            // The value is written as a whole percentage, cut and not rounded. The parameter must
            // hold a std::string, or the cast throws.
            out.push_back(tag + ":" + trans->Name() + ":" + std::any_cast<std::string>(p) + ":" +
                          std::to_string(static_cast<int>(v * 100)));
        };
    }

    SceneRunner run;
    Pointer pointer{run.scene()};
    Lines out;
    Slider* slider = nullptr;
    SliderListener* listener = nullptr;
};

TEST_F(SliderListenerFixture, DraggingReportsNothingAndTheReleaseOffTheSliderReportsOnce) {
    pointer.Down({50, 110});
    pointer.Move({100, 110});
    pointer.Move({150, 110});
    EXPECT_TRUE(out.empty());
    pointer.Move({150, 300}); // off the slider: its value stays where the pointer left it along the axis
    pointer.Up({150, 300});
    // The release at x = 150 on a slider 200 wide gives 0.75, written as 75.
    EXPECT_EQ(out, (Lines{"first:Volume:p1:75"}));
}

TEST_F(SliderListenerFixture, ASecondAttachKeepsTheFirstCallbackAndParameter) {
    SliderListener::SetSliderListenerCallBack(slider->GetNode(), journal("second"), std::string("p2"));
    pointer.Click({20, 110});
    // A click at 20 of 200 gives 10. Attaching again does not replace the callback here, so
    // neither "second" nor "p2" appears.
    EXPECT_EQ(out, (Lines{"first:Volume:p1:10"}));
}

TEST_F(SliderListenerFixture, SetValueMovesTheSliderInItsRangeAndReportsNothing) {
    listener->SetValue(3.0f);
    // The 3 is held to the slider's upper end of 1.
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    EXPECT_TRUE(out.empty());
}

TEST(SliderListener, InitAddsASliderWhenTheObjectHasNone) {
    SceneRunner run;
    SceneObject& o = run.scene().CreateUIObject("Bare");
    SliderListener::SetSliderListenerCallBack(o.GetNode(), nullptr, Any());
    EXPECT_NE(o.GetComponent<Slider>(), nullptr);
}

} // namespace
