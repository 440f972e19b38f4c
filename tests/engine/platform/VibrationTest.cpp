#include "engine/platform/Vibration.h"

#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

namespace {

TEST(Vibration, TakesOneBuzzPerIntervalOfRealTimeAndNoneWhileSwitchedOff) {
    SceneRunner run;
    Vibration& v = run.scene().Service<Vibration>();
    // A horde: ten recruits in one frame, then one every frame for a second.
    for (int i = 0; i < 10; ++i)
        v.Buzz(15);
    EXPECT_EQ(v.Taken(), 1);
    EXPECT_EQ(v.Dropped(), 9);
    for (int frame = 0; frame < 60; ++frame) {
        run.Frames(1);
        v.Buzz(15);
    }
    // 60 frames of 1/60 s at one buzz per 0.15 s: the frames at 0.15, 0.3 ... 0.9 s and 1 s away from the
    // last.
    EXPECT_EQ(v.Taken(), 7);
    EXPECT_EQ(v.Taken() + v.Dropped(), 70);

    // A win's pattern is never dropped by the limit, and it starts the interval again.
    v.Pattern({80, 60, 160});
    EXPECT_EQ(v.Taken(), 8);
    v.Buzz(40);
    EXPECT_EQ(v.Taken(), 8);
    EXPECT_EQ(v.Dropped(), 64);

    v.SetActive(false);
    run.RunFor(1.0f);
    v.Buzz(40);
    v.Pattern({80});
    EXPECT_EQ(v.Taken(), 8) << "switched off, nothing buzzes";
    EXPECT_EQ(v.Dropped(), 64) << "and nothing counts as dropped";
    v.SetActive(true);
    v.Buzz(40);
    EXPECT_EQ(v.Taken(), 9);
}

} // namespace
