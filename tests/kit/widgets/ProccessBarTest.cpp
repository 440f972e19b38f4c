/*
 * Plays short scripts against a progress bar and checks the image's fill, the bar's value and the
 * frames in which a change ended. Each table case builds a fresh scene, sets the starting fill and
 * change time, then walks its steps: targets and reverts act between frames, and a frame step
 * records what is shown. A second test lets the end callback overwrite the bar's value and checks
 * which value reaches the image.
 */
#include "widgets/ProccessBar.h"

#include "engine/ui/Image.h"
#include "tests/common/SceneRunner.h"
#include "tests/common/UIFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace ui_fixtures;

/// One step of a script: set a target, revert, or run a frame of the given seconds.
struct Step {
    enum Kind { Set, Revert, Frame } What;
    // The target fill for Set, which may lie outside 0 to 1, and the seconds for Frame; Revert
    // leaves it 0 and the script loop does not read it.
    float Arg = 0;
};
Step set(float v) {
    return {Step::Set, v};
}
Step revert() {
    return {Step::Revert};
}
Step frame(float seconds) {
    return {Step::Frame, seconds};
}

// The speed is the distance from the last reached value, not from the shown fill, to the target,
// divided by ChangeTime. With ChangeTime 1, a change from 0 to 1 shows 0.5 after half a second; a
// new target of 0.8 then runs at 0.8 a second, so 0.25 s later the fill is 0.5 + 0.2 = 0.7, and
// the next such frame stops at 0.8 instead of 0.9.
TEST(ProccessBar, MovesTheFillToTheTargetAtConstantSpeedAndReportsTheEnd) {
    struct Case {
        const char* Name;
        float StartFill;
        float ChangeTime;
        std::vector<Step> Script;
        std::vector<float> Shown; // the fill after each frame
        std::vector<int> Ends;    // frames (from 1) whose change reached its target
        float TimeScale = 1;
    } cases[] = {
        {"0.2 to 0.7 at 0.5 a second",
         0.2f,
         1,
         {set(0.7f), frame(0.5f), frame(0.5f), frame(0.5f)},
         {0.45f, 0.7f, 0.7f},
         {2}},
        {"at half speed a frame moves it half as far",
         0.2f,
         1,
         {set(0.7f), frame(0.5f), frame(0.5f), frame(0.5f), frame(0.5f)},
         {0.325f, 0.45f, 0.575f, 0.7f},
         {4},
         0.5f},
        {"an overshooting long frame shows exactly the target", 0, 1, {set(0.3f), frame(2)}, {0.3f}, {1}},
        {"above 1 targets 1", 0, 1, {set(1.5f), frame(0.5f), frame(0.75f)}, {0.5f, 1}, {2}},
        {"below 0 targets 0", 1, 1, {set(-2), frame(0.5f), frame(0.75f)}, {0.5f, 0}, {2}},
        {"the last reached value as target ends on the next frame",
         0.4f,
         1,
         {set(0.4f), frame(0.1f)},
         {0.4f},
         {1}},
        {"a restart keeps the shown value and the speed from the last reached value",
         0,
         1,
         {set(1), frame(0.5f), set(0.8f), frame(0.25f), frame(0.25f)},
         {0.5f, 0.7f, 0.8f},
         {3}},
        {"a restart behind the shown value ends on the next frame",
         0,
         1,
         {set(1), frame(0.5f), set(0.3f), frame(0.1f)},
         {0.5f, 0.3f},
         {2}},
        {"a change time of 0 shows the target at once",
         0,
         0,
         {set(0.6f), frame(0.1f), frame(0.1f)},
         {0.6f, 0.6f},
         {1}},
        {"speed 0 with the shown value past the target ends at once",
         0.2f,
         1,
         {set(0.8f), frame(0.5f), set(0.2f), frame(0.1f), frame(0.1f)},
         {0.5f, 0.2f, 0.2f},
         {2}},
        {"a revert ends the change",
         0,
         1,
         {set(1), frame(0.5f), revert(), frame(0.5f), set(0.5f), frame(1)},
         {0.5f, 0, 0.5f},
         {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SceneRunner run;
        Scene& s = run.scene();
        s.GetClock().SetTimeScale(c.TimeScale);
        SceneObject& o = RectAt(s, "Bar", CanvasRoot(s).GetNode(), 0, 0, 200, 20);
        Image& image = o.AddComponent<Image>();
        image.Type = Image::ImageType::Filled;
        image.SetFillAmount(c.StartFill);
        ProccessBar& bar = o.AddComponent<ProccessBar>();
        bar.ChangeTime = c.ChangeTime;
        int frames = 0;
        std::vector<int> ends;
        bar.CallBack = [&](Handle<Node> trans, Any param) {
            EXPECT_EQ(trans.Get(), &o.GetNode());
            EXPECT_EQ(std::any_cast<int>(param), 7);
            ends.push_back(frames);
        };
        // Has to be an int, because the callback's any_cast<int> throws for any other stored type.
        bar.Param = 7;
        std::vector<float> shown;
        for (const Step& step : c.Script) {
            if (step.What == Step::Set) bar.SetProccess(step.Arg);
            if (step.What == Step::Revert) bar.RevertToZero();
            if (step.What != Step::Frame) continue;
            // Counted before the frame runs, so an end reported during the first frame is recorded
            // as 1, matching Ends.
            ++frames;
            run.Frames(1, step.Arg);
            shown.push_back(image.FillAmount());
            EXPECT_FLOAT_EQ(bar.Value, image.FillAmount());
        }
        // Leaves the test on a mismatch, since the loop below uses one index for both lists.
        ASSERT_EQ(shown.size(), c.Shown.size());
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_NEAR(shown[i], c.Shown[i], 1e-6f) << "frame " << i + 1;
        EXPECT_EQ(ends, c.Ends);
    }
}

TEST(ProccessBar, ACallbackThatChangesTheValueDecidesTheFillOfThatFrame) {
    SceneRunner run;
    Scene& s = run.scene();
    SceneObject& o = RectAt(s, "Bar", CanvasRoot(s).GetNode(), 0, 0, 200, 20);
    Image& image = o.AddComponent<Image>();
    ProccessBar& bar = o.AddComponent<ProccessBar>();
    bar.CallBack = [&](Handle<Node>, Any) { bar.Value = 0.1f; };
    bar.SetProccess(0.5f);
    run.Frames(1, 1);
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.1f);
}

} // namespace
