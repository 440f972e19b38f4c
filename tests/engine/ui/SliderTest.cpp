/*
 * Puts a slider through pointer input and through its setters, and compares its value with the
 * screen rectangles of its fill and handle and with what a listener heard. The fixture reads the
 * slider from the JSON template into a fresh scene and appends the announced values to a vector,
 * so a test can check both which changes were announced and in what order. The direction test
 * builds its own square slider in code instead, with a new scene for each case and no handle.
 */
#include "engine/ui/Slider.h"

#include "engine/ui/Image.h"
#include "tests/common/SceneRunner.h"
#include "tests/common/UIFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace ui_fixtures;

/// A 200 x 20 slider at (100, 100) from 0 to 10, read from a template: a fill stretched over its left part
/// and a 20 x 20 handle in a handle area over the whole slider.
constexpr const char* kSlider = R"({
  "name": "Slider",
  "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [100, 100],
           "sizeDelta": [200, 20]},
  "components": [
    {"type": "Image"},
    {"type": "Slider", "fields": {"FillRect": "Fill", "HandleRect": "HandleArea/Handle", "MinValue": 0,
                                  "MaxValue": 10, "Value": 2.5}}
  ],
  "children": [
    {"name": "Fill", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 1], "sizeDelta": [0, 0]},
     "components": [{"type": "Image", "fields": {"RaycastTarget": false}}]},
    {"name": "HandleArea", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     "children": [{"name": "Handle", "rect": {"sizeDelta": [20, 20]}, "components": [{"type": "Image"}]}]}
  ]
})";

class SliderFixture : public ::testing::Test {
protected:
    SliderFixture() {
        Scene& s = run.scene();
        object = FromTemplate(s, kSlider, &CanvasRoot(s).GetNode());
        slider = object->GetComponent<Slider>();
        // Listening starts after the template has been read, so whatever the reading itself set is
        // not in the list.
        slider->AddListener([this](float v) { heard.push_back(v); });
    }
    // The path is relative to the slider's node, with a slash between levels. It must name an
    // existing UI node, because the result is used without a check.
    Rect rectOf(const char* path) { return object->GetNode().Find(path)->AsUI()->ScreenRect(); }

    // Must stay above the pointer: members are initialised in the order they are declared, and the
    // pointer is built from this runner's scene.
    SceneRunner run;
    Pointer pointer{run.scene()};
    SceneObject* object = nullptr;
    Slider* slider = nullptr;
    std::vector<float> heard;
};

TEST_F(SliderFixture, TheDesignersValuePlacesTheFillAndTheHandle) {
    EXPECT_FLOAT_EQ(slider->Value(), 2.5f);
    // 2.5 of 10 is a quarter, and a quarter of 200 px is 50.
    EXPECT_EQ(rectOf("Fill"), (Rect{100, 100, 50, 20}));
    // The handle is centred on the end of the fill: x 150 less half its width of 20 gives 140.
    EXPECT_EQ(rectOf("HandleArea/Handle"), (Rect{140, 100, 20, 20}));
}

TEST_F(SliderFixture, APressSetsTheValueAndADragFollowsThePointerFromTheFirstPixel) {
    pointer.Down({200, 110});
    // x 200 is 100 px into a width of 200, so halfway: 5.
    EXPECT_FLOAT_EQ(slider->Value(), 5.0f);
    pointer.Move({204, 110}); // short of the drag threshold: a slider follows at once
    // 104 of 200 px is 0.52 of the range, so 5.2.
    EXPECT_FLOAT_EQ(slider->Value(), 5.2f);
    pointer.Move({360, 150}); // past the end and off the element
    EXPECT_FLOAT_EQ(slider->Value(), 10.0f);
    pointer.Move({20, 150});
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    pointer.Up({20, 150});
    // Four entries for five pointer events: the release at the last position changes nothing and
    // so adds no value.
    EXPECT_EQ(heard, (std::vector<float>{5.0f, 5.2f, 10.0f, 0.0f}));
    EXPECT_EQ(rectOf("Fill").width, 0.0f);
}

TEST_F(SliderFixture, ValuesStayInTheRangeAndRoundWithWholeNumbers) {
    struct Case {
        float Set;
        bool Whole;
        float Value;
        float Normalized;
    } cases[] = {
        {-3, false, 0, 0},     {12, false, 10, 1},    {3.4f, false, 3.4f, 0.34f},
        {3.4f, true, 3, 0.3f}, {3.6f, true, 4, 0.4f}, {9.9f, true, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Set);
        // Set before the value so that the rounding applies to it; 3.4 then becomes 3 and the
        // normalized value follows the rounded one, 0.3. The last case leaves this on, which the
        // click after the loop relies on.
        slider->WholeNumbers = c.Whole;
        slider->SetValue(c.Set);
        EXPECT_FLOAT_EQ(slider->Value(), c.Value);
        EXPECT_FLOAT_EQ(slider->NormalizedValue(), c.Normalized);
    }
    // Whole numbers from the pointer too: 0.37 of the way is 3.7, shown as 4.
    pointer.Click({174, 110});
    EXPECT_FLOAT_EQ(slider->Value(), 4.0f);
}

TEST_F(SliderFixture, SettingWithoutNotifyOrToTheSameValueTellsNoListener) {
    slider->SetValueWithoutNotify(7);
    EXPECT_FLOAT_EQ(slider->Value(), 7.0f);
    // The fill moves even though no one is told: 7 of 10 over 200 px is 140.
    EXPECT_EQ(rectOf("Fill").width, 140.0f);
    // The value is already 7 from the silent call, so this counts as no change.
    slider->SetValue(7);
    EXPECT_TRUE(heard.empty());
    slider->SetValue(8);
    EXPECT_EQ(heard, (std::vector<float>{8.0f}));
}

TEST_F(SliderFixture, ANonInteractableSliderIgnoresThePointer) {
    slider->Interactable = false;
    pointer.DragTo({200, 110}, {280, 110});
    // Had the drag counted, its end at 180 of 200 px would have left 9.
    EXPECT_FLOAT_EQ(slider->Value(), 2.5f);
}

TEST(Slider, EachDirectionMapsThePointerAlongItsAxis) {
    // A 200 x 200 slider at the origin, pressed a quarter of the way right and up.
    struct Case {
        Slider::SliderDirection Direction;
        // The press at (50, 50) is a quarter from the left and the bottom. The two reversed
        // directions count from the right or the top, so they give 1 - 0.25 = 0.75, and their fill
        // starts at the far edge and covers 150 px.
        float Normalized;
        Rect Fill;
    } cases[] = {
        {Slider::SliderDirection::LeftToRight, 0.25f, {0, 0, 50, 200}},
        {Slider::SliderDirection::RightToLeft, 0.75f, {50, 0, 150, 200}},
        {Slider::SliderDirection::BottomToTop, 0.25f, {0, 0, 200, 50}},
        {Slider::SliderDirection::TopToBottom, 0.75f, {0, 50, 200, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Direction));
        SceneRunner run;
        Scene& s = run.scene();
        SceneObject& o = RectAt(s, "Slider", CanvasRoot(s).GetNode(), 0, 0, 200, 200);
        o.AddComponent<Image>();
        UINode& fill = *Stretched(s, "Fill", o.GetNode()).GetUINode();
        Slider& slider = o.AddComponent<Slider>();
        slider.Direction = c.Direction;
        slider.FillRect = Handle<UINode>(&fill);
        Pointer{s}.Click({50, 50});
        EXPECT_FLOAT_EQ(slider.NormalizedValue(), c.Normalized);
        EXPECT_EQ(fill.ScreenRect(), c.Fill);
    }
}

} // namespace
