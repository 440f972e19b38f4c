#include "game/actors/MoveSaw.h"

#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

namespace {

TEST(MoveSaw, StartsAtItsEndAndTurnsOnTheFrameItReachesOrPassesTheOther) {
    struct Case {
        bool leftStart;
        float speed;   // units per second, in frames of a quarter second
        int turnFrame; // the frame after which it heads back
        float turnX;   // where it stands then: on the end, or one step past it
    };
    for (const Case c : {Case{true, 4, 2, 1.0f}, Case{false, 4, 2, -1.0f}, Case{true, 3, 3, 1.25f}}) {
        SceneRunner run;
        SceneObject& o = run.scene().CreateObject("Saw");
        o.GetNode().SetPosition({5, 1, 3});
        MoveSaw& saw = o.AddComponent<MoveSaw>();
        saw.LeftStart = c.leftStart;
        saw.LeftX = -1;
        saw.RightX = 1;
        saw.MoveSpeed = c.speed;
        int frame = 0;
        do {
            run.Frames(1, 0.25f);
            ++frame;
        } while (saw.MovingLeft() != c.leftStart && frame < 10);
        EXPECT_EQ(frame, c.turnFrame) << "left start " << c.leftStart << ", speed " << c.speed;
        EXPECT_FLOAT_EQ(o.GetNode().Position().x, c.turnX);
        EXPECT_EQ(o.GetNode().Position().y, 1.0f);
        EXPECT_EQ(o.GetNode().Position().z, 3.0f);
    }
}

} // namespace
