#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/actors/DoorSwitch.h"
#include "game/actors/MoveSaw.h"
#include "game/actors/PlayerMove.h"
#include "game/actors/RandomAnim.h"
#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

namespace {

void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST(DoorSwitch, TheFirstFigureOpensTheDoorsOverASecondOnRealTimeAndNothingRestartsThem) {
    LogCapture log; // the bare figure has no head and says so
    SceneRunner run;
    Scene& scene = run.scene();
    SceneObject& door = scene.CreateObject("Door");
    SceneObject& plate = scene.CreateObject("Plate");
    SceneObject& figure = scene.CreateObject("Figure");
    figure.AddComponent<PlayerMove>();
    SceneObject& bullet = scene.CreateObject("Bullet");
    DoorSwitch& sw = scene.CreateObject("Switch").AddComponent<DoorSwitch>();
    sw.Doors = {Handle<Node>(door.GetNode())};
    sw.Froms = {{0, 0, 0}};
    sw.Tos = {{0, 90, 0}};
    sw.Switch = Handle<Node>(plate.GetNode());
    sw.UpSwitchPos = {0, 0, 0};
    sw.DownSwitchPos = {0, -0.2f, 0};
    run.Frames(1);

    sw.OnTriggerBegin(bullet.GetNode()); // not a figure
    run.Frames(10);
    EXPECT_FALSE(sw.IsOn());
    Time::SetTimeScale(0); // real time drives the switch
    sw.OnTriggerBegin(figure.GetNode());
    run.Frames(30);
    EXPECT_NEAR(door.GetNode().LocalEulerAngles().y, 45.0f, 0.01f);
    ExpectNear(plate.GetNode().LocalPosition(), {0, -0.2f, 0});
    sw.OnTriggerBegin(figure.GetNode()); // a second figure changes nothing
    run.Frames(60);
    EXPECT_NEAR(door.GetNode().LocalEulerAngles().y, 90.0f, 0.01f);
}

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
