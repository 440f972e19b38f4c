/*
 * Checks coroutines hosted by a component: they run at once up to their first wait, resume by game
 * time or at the end of a frame, and go no further once stopped or once their object is destroyed.
 */
#include "engine/core/Scene.h"
#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

namespace {

struct Host : Component {};

// Both parameters are references kept in the suspended coroutine, so they must outlive it.
Routine Steps(std::vector<std::string>& out, Clock& clock) {
    out.push_back("begin");
    co_await WaitSeconds{0.5f};
    // Game time in sixtieths of a second, rounded: 0.5 s gives 30.
    out.push_back("after " + std::to_string(int(clock.GameTime() * 60 + 0.5f)));
    co_await WaitEndOfFrame{};
    out.push_back("end of frame");
}

TEST(Routine, WaitsGameSecondsAndTheEndOfTheFrame) {
    SceneRunner run;
    auto& host = run.scene().CreateObject("H").AddComponent<Host>();
    std::vector<std::string> out;
    host.StartRoutine(Steps(out, run.scene().GetClock()));
    EXPECT_EQ(out, (std::vector<std::string>{"begin"}));
    // 29 frames are about 0.483 s, just short of the wait.
    run.Frames(29);
    EXPECT_EQ(out.size(), 1u);
    run.Frames(1);
    EXPECT_EQ(out, (std::vector<std::string>{"begin", "after 30", "end of frame"}));
}

TEST(Routine, EndsWhenItsObjectIsDestroyedAndCanBeStopped) {
    SceneRunner run;
    auto& obj = run.scene().CreateObject("H");
    auto& host = obj.AddComponent<Host>();
    std::vector<std::string> out;
    host.StartRoutine(Steps(out, run.scene().GetClock()));
    run.scene().Destroy(obj);
    // Long enough for both waits to have ended, had the routine lived on.
    run.Frames(60);
    EXPECT_EQ(out.size(), 1u);

    auto& host2 = run.scene().CreateObject("H2").AddComponent<Host>();
    std::vector<std::string> out2;
    RoutineHandle h = host2.StartRoutine(Steps(out2, run.scene().GetClock()));
    host2.StopRoutine(h);
    run.Frames(60);
    EXPECT_EQ(out2.size(), 1u);
}

} // namespace
