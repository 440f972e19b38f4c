#include "game/actors/RandomAnim.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

namespace {

TEST(RandomAnim, PicksValuesFromFourToFourteenAndKeepsEachForFourToEightSeconds) {
    SceneRunner run;
    SceneObject& o = run.scene().CreateObject("Prop");
    Animator& animator = o.AddComponent<Animator>();
    o.AddComponent<RandomAnim>();
    int value = -1;
    float since = 0;
    int picks = 0;
    for (int frame = 0; frame < 60 * 120; ++frame) {
        run.Frames(1);
        const int now = animator.GetInteger("animation");
        if (now != value || frame == 0) {
            // A pick may repeat the value, so only the lower bound holds between changes.
            if (frame > 0) {
                EXPECT_GE(Time::RealTime() - since, 4.0f - 1e-3f);
            }
            value = now;
            since = Time::RealTime();
            ++picks;
        }
        ASSERT_GE(now, 4);
        ASSERT_LE(now, 14);
    }
    EXPECT_GE(picks, 12); // two minutes of 4 to 8 second picks, repeats aside
    EXPECT_LE(picks, 31);
}

} // namespace
