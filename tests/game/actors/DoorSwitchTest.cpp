/*
 * Steps on a DoorSwitch by calling OnTriggerBegin directly, with no colliders involved, and reads
 * the door's angle and the plate's position as frames pass. A node without a PlayerMove must leave
 * the switch off; the first figure starts the turn.
 */
#include "game/actors/DoorSwitch.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/actors/PlayerMove.h"
#include "tests/common/ExpectNear.h"
#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

namespace {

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
    // With scaled time at zero, the movement below can come only from real time.
    Time::SetTimeScale(0); // real time drives the switch
    sw.OnTriggerBegin(figure.GetNode());
    // Half a second takes the door halfway from 0 to 90 degrees, while the plate has already
    // reached DownSwitchPos.
    run.Frames(30);
    EXPECT_NEAR(door.GetNode().LocalEulerAngles().y, 45.0f, 0.01f);
    ExpectNear(plate.GetNode().LocalPosition(), {0, -0.2f, 0}, 1e-3f);
    sw.OnTriggerBegin(figure.GetNode()); // a second figure changes nothing
    run.Frames(60);
    EXPECT_NEAR(door.GetNode().LocalEulerAngles().y, 90.0f, 0.01f);
}

} // namespace
