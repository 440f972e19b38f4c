/*
 * Drives the Controller of a spawned level with fed pointer input and checks how squad and camera
 * move, where the run stops and what is logged. The first press starts the run and hides the
 * hands; after that, movement of the held pointer steers. A run ends when the camera reaches the
 * boss point or when the last member dies. The parameterised tests at the end reuse the same level
 * but overwrite Dir and Speed before its first frame.
 */
#include "game/flow/Controller.h"
#include "engine/anim/Animator.h"
#include "framework/UIManager.h"
#include "game/actors/PlayerMove.h"
#include "game/flow/GameUI.h"
#include "tests/common/GameFixture.h"

#include <fmt/format.h>

namespace {

class ControllerTest : public GameFixture {
protected:
    // Declaration order matters: the members below are looked up in level, so it must be spawned
    // first. No frame has run yet when the test body begins.
    SceneObject& level = Spawn("Levels/Run");
    Controller& controller = *level.GetComponent<Controller>();
    Node& a = *level.GetNode().Find("Squad/A");
    Node& b = *level.GetNode().Find("Squad/B");
    Node& cam = *level.GetNode().Find("Camera");

    bool HandsShown() {
        auto* ui = dynamic_cast<GameUI*>(UIManager::Instance().GetUI("GameUI"));
        return ui && ui->Hand1->Owner().ActiveSelf() && ui->Hand2->Owner().ActiveSelf();
    }
};

TEST_F(ControllerTest, NothingMovesBeforeTheFirstPressThenTheSquadAndCameraRun) {
    Frames(1);
    EXPECT_TRUE(HandsShown());
    Input::Current().FeedPointer(false, {100, 300}); // moving without a press does nothing
    Frames(10);
    Input::Current().FeedPointer(false, {400, 300});
    Frames(10);
    EXPECT_EQ(a.Position(), Vec3(0, 0, 0));
    EXPECT_EQ(cam.Position(), Vec3(0, 10, -8));

    Hold(400);
    Frames(1);
    EXPECT_FALSE(HandsShown());
    EXPECT_EQ(a.GetComponent<Animator>()->GetInteger("animation"), 1);
    // That makes 60 frames at 6 units per second: the frame of the press already counts, and the
    // camera goes from -8 to -2 with the squad.
    Frames(59); // one second in all
    EXPECT_NEAR(a.Position().z, 6.0f, 1e-3f);
    EXPECT_NEAR(b.Position().z, 6.0f, 1e-3f);
    EXPECT_NEAR(cam.Position().z, -2.0f, 1e-3f);
    EXPECT_FLOAT_EQ(a.Position().x, 0.0f); // a pointer that keeps still steers nothing
}

TEST_F(ControllerTest, OneMemberAtABoundHoldsTheWholeSquad) {
    struct Case {
        float ax;     // A's x; B stands one unit to its right
        float dx;     // pointer movement in pixels
        bool shifted; // both members moved by dx * 0.015
    };
    // The bounds are tested before the step, not after it: from -5.59 a pull of -100 pixels still
    // goes through and ends at -7.09. A member at a bound blocks only movement further out, so
    // from -5.6 the squad may still go right.
    const Case cases[] = {
        {-5.6f, -100, false}, {-5.6f, 100, true}, {6.5f, 100, false}, // B at 7.5
        {6.4f, 100, true},    {0, -100, true},    {-5.59f, -100, true},
    };
    for (const Case& c : cases) {
        a.SetPosition({c.ax, 0, 0});
        b.SetPosition({c.ax + 1, 0, 0});
        Hold(270);
        Frames(1); // the press anchors the pointer
        Hold(270 + c.dx);
        Frames(1);
        const float expected = c.shifted ? c.ax + c.dx * Controller::kSideFactor : c.ax;
        EXPECT_NEAR(a.Position().x, expected, 1e-4f) << "A at " << c.ax << ", pointer " << c.dx;
        EXPECT_NEAR(b.Position().x - a.Position().x, 1.0f, 1e-4f);
        // Lifting the pointer makes the next Hold a new press with a new anchor, so the jump back
        // to 270 steers nothing.
        Release();
        Frames(1);
    }
}

TEST_F(ControllerTest, ASwipeAcrossTheSamePartOfTheScreenSteersAsFarOnEveryWidth) {
    auto steer = [&](float width) {
        scene().SetScreenSize({width, width * 16.0f / 9.0f});
        a.SetPosition({0, 0, 0});
        Hold(width * 0.5f);
        Frames(1);
        // 108 pixels at width 540 and 216 at 1080 must both give 1.62 units, so pixel movement has
        // to be scaled by 540 / width.
        Hold(width * 0.7f); // a fifth of the screen to the right
        Frames(1);
        Release();
        Frames(1);
        return a.Position().x;
    };
    const float reference = steer(540);
    EXPECT_NEAR(reference, 108 * Controller::kSideFactor, 1e-4f) << "540 wide steers 0.015 a pixel";
    EXPECT_NEAR(steer(1080), reference, 1e-4f);
    EXPECT_NEAR(steer(720), reference, 1e-4f);
}

TEST_F(ControllerTest, ReachingTheBossPointStopsTheRunAndIgnoresThePointer) {
    level.GetNode().Find("BossPoint")->SetPosition({0, 0, -7});
    Hold(270);
    // The camera has 1 unit to go at 0.1 a frame, so 12 frames are enough to arrive and stop.
    Frames(12);
    EXPECT_TRUE(controller.InBossStage());
    const Vec3 at = a.Position();
    EXPECT_NEAR(cam.Position().z, -7.0f, 0.11f); // stopped within one frame of the point
    EXPECT_EQ(a.GetComponent<Animator>()->GetInteger("animation"), 0);
    EXPECT_EQ(a.GetComponent<PlayerMove>()->CurState, PlayerMove::State::WaitBoss);
    // During the run these 230 pixels would shift the squad by 3.45 units.
    Hold(500);
    Frames(30);
    EXPECT_EQ(a.Position(), at);
}

TEST_F(ControllerTest, TheLastMembersDeathLogsLoseAndOpensTheFailWindowOnce) {
    SceneObject& enemy = Spawn("Actors/Enemy"); // wide enough for both figures
    enemy.GetNode().SetPosition({0.5f, 0, 4});
    Hold(270);
    ASSERT_TRUE(RunUntil([&] { return controller.Players.empty(); }, 120));
    // A few frames more, so that a second log line or window would have time to show up.
    Frames(5);
    EXPECT_EQ(mLog.Count("lose"), 1u);
    EXPECT_TRUE(UIManager::Instance().IsUIOpened("FailUI"));
    EXPECT_EQ(mLog.Count("this ui is already opend! FailUI"), 0u);
    for (Node* figure : {&a, &b}) {
        EXPECT_FALSE(figure->Owner().ActiveSelf());
        EXPECT_EQ(figure->GetComponent<PlayerMove>()->CurState, PlayerMove::State::Dead);
    }
}

} // namespace

struct RunValues {
    Vec3 Dir;
    float Speed;
    Vec3 RunsAlong;
    float RunsAt;
    const char* Error; // null: accepted as it is
};
// Set in code, past the template's limits: a run that cannot be played stops, a speed too high is held.

class ControllerRunValues : public ControllerTest, public ::testing::WithParamInterface<RunValues> {};

TEST_P(ControllerRunValues, ARunThatCannotBePlayedStopsAndATooHighSpeedIsHeldAtTheMost) {
    const RunValues& c = GetParam();
    // Written after the spawn but before the first frame, so the controller meets these values
    // when it begins to run.
    controller.Dir = c.Dir;
    controller.Speed = c.Speed;
    Frames(2);
    // NaN is unequal to itself: compare as text.
    EXPECT_EQ(fmt::format("{}", controller.Dir.x), fmt::format("{}", c.RunsAlong.x));
    EXPECT_EQ(controller.Dir.z, c.RunsAlong.z);
    EXPECT_EQ(controller.Speed, c.RunsAt);
    // Comparing the full list also proves that an accepted run logs no error.
    EXPECT_EQ(mLog.Texts(LogLevel::Error),
              c.Error ? std::vector<std::string>{c.Error} : std::vector<std::string>{});
}

// A Dir of length 2 is accepted and kept as it is. Values that stop the controller are left
// unchanged; only a speed over 100, infinity included, is replaced, and that run goes on.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerRunValues,
    ::testing::Values(
        RunValues{{0, 0, 2}, 6, {0, 0, 2}, 6, nullptr},
        RunValues{{0, 0, 0},
                  6,
                  {0, 0, 0},
                  6,
                  "Controller on 'Run': Dir is zero; the squad never reaches the boss, the controller stops"},
        RunValues{{NAN, 0, 1},
                  6,
                  {NAN, 0, 1},
                  6,
                  "Controller on 'Run': Dir is [nan, 0, 1]; the squad never reaches the boss, the controller "
                  "stops"},
        RunValues{{0, 0, 1},
                  -3,
                  {0, 0, 1},
                  -3,
                  "Controller on 'Run': Speed is -3; the squad never reaches the boss, the controller stops"},
        RunValues{
            {0, 0, 1},
            1e30f,
            {0, 0, 1},
            100,
            "Controller on 'Run': Speed is 1e+30; it must be at most 100 units per second; the squad runs at "
            "100"},
        RunValues{
            {0, 0, 1},
            INFINITY,
            {0, 0, 1},
            100,
            "Controller on 'Run': Speed is inf; it must be at most 100 units per second; the squad runs at "
            "100"}));
