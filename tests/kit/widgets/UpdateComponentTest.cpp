/*
 * Checks a component that calls back once a period of scaled game time has built up. The first
 * test runs a table of frame lengths, periods and time scales and compares the frame number and
 * reported time of the calls. The second follows one timer through a spell without a callback and
 * through disabling and enabling.
 */
#include "widgets/UpdateComponent.h"

#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Call {
    int Frame;
    float DeltaTime;
    // Compares the times exactly, which works because the cases use fractions such as 0.25 and
    // 1.25 that a float holds without rounding.
    friend bool operator==(const Call&, const Call&) = default;
};

std::string describe(const std::vector<Call>& calls) {
    std::string out;
    for (const Call& c : calls)
        out += "(" + std::to_string(c.Frame) + ", " + std::to_string(c.DeltaTime) + ") ";
    return out;
}

TEST(UpdateComponent, CallsEveryTimeFrameOfFrameTimeCarryingTheRemainder) {
    struct Case {
        const char* Name;
        float TimeFrame;
        std::vector<float> Frames;
        std::vector<Call> Calls;
        float TimeScale = 1;
    } cases[] = {
        {"steady quarter seconds",
         0.5f,
         {0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f},
         {{1, 0.5f}, {2, 0.5f}, {4, 0.5f}, {6, 0.5f}}},
        {"one long first frame", 0.5f, {1.25f, 0.25f}, {{1, 1.5f}, {2, 0.5f}}},
        {"shorter than the period", 1.0f, {0.25f, 0.5f, 0.5f, 0.5f}, {{1, 1.0f}, {3, 1.0f}}},
        {"a zero period calls every frame with its time", 0.0f, {0.25f, 0.5f}, {{1, 0.25f}, {2, 0.5f}}},
        {"a negative period too", -1.0f, {0.25f, 0.5f}, {{1, 0.25f}, {2, 0.5f}}},
        {"at half speed the frames count half",
         0.5f,
         {0.5f, 0.5f, 0.5f, 0.5f},
         {{1, 0.5f}, {2, 0.5f}, {4, 0.5f}},
         0.5f},
        {"a zero period at half speed reports the scaled time", 0.0f, {0.5f}, {{1, 0.25f}}, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SceneRunner run;
        run.scene().GetClock().SetTimeScale(c.TimeScale);
        SceneObject& o = run.scene().CreateObject("Timer");
        // Kept inactive while the fields are set, so the timer is first enabled with the case's
        // period and callback in place.
        o.SetActive(false);
        UpdateComponent& timer = o.AddComponent<UpdateComponent>();
        timer.TimeFrame = c.TimeFrame;
        std::vector<Call> calls;
        int frame = 0;
        timer.CallBack = [&](Handle<Node> trans, Any, float dt) {
            EXPECT_EQ(trans.Get(), &o.GetNode());
            calls.push_back({frame, dt});
        };
        o.SetActive(true); // enabled: the count starts full
        for (const float seconds : c.Frames) {
            ++frame;
            run.Frames(1, seconds);
        }
        EXPECT_EQ(calls, c.Calls) << describe(calls);
    }
}

TEST(UpdateComponent, TheCountRunsWithoutACallbackAndRestartsAtEachEnable) {
    SceneRunner run;
    SceneObject& o = run.scene().CreateObject("Timer");
    UpdateComponent& timer = o.AddComponent<UpdateComponent>();
    run.Frames(1, 0.25f); // takes the first period off with nobody to tell, keeps 0.25
    std::vector<float> calls;
    timer.CallBack = [&](Handle<Node>, Any, float dt) { calls.push_back(dt); };
    run.Frames(2, 0.25f);
    EXPECT_EQ(calls, (std::vector<float>{0.5f}));
    // Three frames pass while disabled and must add no call; the single frame after enabling adds
    // the second 0.5.
    timer.SetEnabled(false);
    run.Frames(3, 0.25f);
    timer.SetEnabled(true);
    run.Frames(1, 0.25f);
    EXPECT_EQ(calls, (std::vector<float>{0.5f, 0.5f}));
}

} // namespace
