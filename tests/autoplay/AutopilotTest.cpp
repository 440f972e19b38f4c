/*
 * Plays the game scene with the autopilot at the pointer, loses the first run on purpose and
 * checks the pilot's reports of the loss and of the win that follows. Each turn of the loop asks
 * the pilot for a pointer, feeds it to the input and steps one frame.
 */
#include "autoplay/Autopilot.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "game/actors/PlayerMove.h"
#include "game/flow/Controller.h"
#include "game/flow/GameManager.h"
#include "tests/common/GameScene.h"
#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Game {
    LogCapture Quiet;
    SceneRunner Run;

    Game() { StartGameScene(Run.scene()); }

    /// Frames with the autopilot's pointer until `until` holds; false when `limit` frames pass first.
    bool Play(Autopilot& pilot, const std::function<bool()>& until, int limit = 60 * 90) {
        // The default limit of 5400 frames is 90 seconds at the runner's 1/60 s.
        for (int i = 0; i < limit; ++i) {
            if (until()) return true;
            const Autopilot::Pointer p = pilot.Step();
            // Fed before the frame runs, so that this frame already sees the pilot's choice.
            Input::Current().FeedPointer(p.Held, p.Position);
            Run.Frames(1);
        }
        // The loop tests before each frame, so the last frame's result is still unchecked here.
        return until();
    }
};

} // namespace

TEST(Autopilot, RestartsALostLevelAndThenWinsIt) {
    Game game;
    Autopilot pilot(2);
    ASSERT_TRUE(game.Play(pilot, [] { return Controller::Instance && Controller::Instance->IsMoving(); }))
        << "the first touch starts the run";
    const Handle<Controller> first = Controller::Instance;
    // Counted first, since the loop below runs until the list is empty.
    const size_t squad = first->Players.size();
    // The whole squad falls at once, as under a hail of enemy shots.
    while (!first->Players.empty())
        first->Players.front()->GetComponent<PlayerMove>()->Dead();

    // An assertion, so that a pilot still playing at the limit ends the test before the reports
    // are indexed.
    ASSERT_TRUE(game.Play(pilot, [&] { return pilot.Done(); })) << pilot.Reports().size() << " levels ended";
    const LevelRecorder::Report& lost = pilot.Reports()[0];
    EXPECT_EQ(lost.Window, "FailUI");
    EXPECT_EQ(lost.Level, 1);
    EXPECT_EQ(lost.Lost, static_cast<int>(squad));
    EXPECT_EQ(lost.Recruited, 0);
    EXPECT_EQ(lost.BossSeconds, 0.0f) << "no boss stage was reached";

    const LevelRecorder::Report& won = pilot.Reports()[1];
    EXPECT_EQ(won.Window, "FinishUI");
    EXPECT_EQ(won.Level, 1) << "restart plays the same level again";
    EXPECT_EQ(GameManager::Instance->CurLevel, 1) << "the run ends before the finish window is answered";
}
