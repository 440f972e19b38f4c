// The progress bar at the top of the in-game window over two shipped levels played by the autopilot.

#include "autoplay/Autopilot.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "framework/UIManager.h"
#include "game/flow/Controller.h"
#include "tests/common/GameScene.h"
#include "tests/common/SceneRunner.h"
#include "widgets/ProccessBar.h"

#include <gtest/gtest.h>

TEST(LevelProgress, TheBarStepsThroughEachTwentiethToTheBossPointAndStartsEmptyOnEachLevel) {
    LogCapture quiet;
    SceneRunner run;
    Scene& scene = run.scene();
    StartGameScene(scene);
    Autopilot pilot(2);
    std::vector<float> reached;
    std::vector<float> atLevelStart;
    ProccessBar* bar = nullptr;
    Controller* level = nullptr;
    bool newLevel = false;
    for (int frame = 0; frame < 2 * 60 * 90 && !pilot.Done(); ++frame) {
        const Autopilot::Pointer p = pilot.Step();
        Input::Current().FeedPointer(p.Held, p.Position);
        run.Frames(1);
        if (!bar && UIManager::Instance().IsUIOpened("GameUI")) {
            bar = UIManager::Instance()
                      .GetUITrans("GameUI")
                      ->Find("Progress/Fill")
                      ->GetComponent<ProccessBar>();
            ASSERT_NE(bar, nullptr);
            bar->CallBack = [&](Handle<Node>, Any) { reached.push_back(bar->Value); };
            atLevelStart.push_back(bar->Value);
            level = Controller::Instance.Get(); // the window may open in the frame its level is made
            continue;
        }
        // The level loads late in a frame (a button click); the bar hears of it in the next frame's update.
        if (bar && newLevel) atLevelStart.push_back(bar->Value);
        newLevel = bar && Controller::Instance.Get() != level;
        level = Controller::Instance.Get();
    }
    ASSERT_TRUE(pilot.Done());
    std::vector<float> expected;
    for (int l = 0; l < 2; ++l)
        for (int k = 1; k <= 20; ++k)
            expected.push_back(static_cast<float>(k) / 20.0f);
    // Sent once per twentieth: a change restarted every frame would end (and report) every frame.
    EXPECT_EQ(reached, expected);
    EXPECT_EQ(atLevelStart, (std::vector<float>{0, 0}));
}
