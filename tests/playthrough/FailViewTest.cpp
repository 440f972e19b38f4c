// A failed run shows where it failed: the view stays over where the last figure fell, behind the fail window,
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
// while the camera node runs on, until the restart.

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/UINode.h"
#include "engine/render/Camera.h"
#include "framework/UIManager.h"
#include "game/flow/Controller.h"
#include "game/flow/FailUI.h"
#include "game/flow/GameManager.h"
#include "tests/common/GameScene.h"
#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(FailView, TheViewHoldsOverTheLastFallUntilTheRestartWhileTheCameraNodeRunsOn) {
    LogCapture quiet;
    SceneRunner run;
    Scene& scene = run.scene();
    ASSERT_TRUE(StartGameScene(scene, 6)); // its first crate stands in the middle of the track
    run.Frames(30);
    // One touch in the middle, never a steer: the squad runs into what stands ahead.
    const Vec2 middle = scene.ScreenSize() * 0.5f;
    Input::Current().FeedPointer(true, middle);
    int frame = 0;
    for (; frame < 60 * 60 && !UIManager::Instance().IsUIOpened("FailUI"); ++frame)
        run.Frames(1);
    ASSERT_TRUE(UIManager::Instance().IsUIOpened("FailUI")) << "the run never failed";
    run.Frames(10);
    const Handle<Controller> failed(Controller::Instance.Get());
    const Vec3 view = Camera::Main()->GetNode().Position();
    const Vec3 cam = failed->Cam->Position();
    float drift = 0;
    for (int i = 0; i < 120; ++i) {
        run.Frames(1);
        drift = std::max(drift, Vec3::Distance(Camera::Main()->GetNode().Position(), view));
    }
    EXPECT_LT(drift, 0.01f) << "the view left the place of the fall";
    EXPECT_GT(Vec3::Distance(failed->Cam->Position(), cam), 1.0f) << "the camera node runs on as before";
    // The restart frames the new squad again.
    auto* window = dynamic_cast<FailUI*>(UIManager::Instance().GetUI("FailUI"));
    ASSERT_NE(window, nullptr);
    const Rect button = window->RestartBtn->AsUI()->ScreenRect();
    const Vec2 centre{button.x + button.width / 2, button.y + button.height / 2};
    Input::Current().FeedPointer(false, centre);
    run.Frames(1);
    Input::Current().FeedPointer(true, centre);
    run.Frames(1);
    Input::Current().FeedPointer(false, centre);
    run.Frames(2);
    ASSERT_FALSE(UIManager::Instance().IsUIOpened("FailUI"));
    Controller* fresh = Controller::Instance.Get();
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(Handle<Controller>(fresh), failed);
    EXPECT_LT(Vec3::Distance(Camera::Main()->GetNode().Position(), fresh->Cam->Position()), 30.0f)
        << "the new level's view is at its start";
}
