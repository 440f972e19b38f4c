// The frame a level is made in is drawn before any of its Start calls: it already shows what the level
// starts with, the squad's and the idle figures' head colours and the start screen, not the templates'.

#include "autoplay/Autopilot.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "framework/UIManager.h"
#include "game/actors/PlayerMove.h"
#include "game/flow/Controller.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameUI.h"
#include "tests/common/GameScene.h"
#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

namespace {

/// What the frame just run would show of the level made in it.
void ExpectTheLevelsStartScreen(const Controller& level) {
    std::vector<PlayerMove*> figures;
    level.GetSceneObject().GetComponentsInChildren<PlayerMove>(figures);
    ASSERT_FALSE(figures.empty());
    for (PlayerMove* figure : figures) {
        const Node* head = figure->GetNode().Find("Stickman_heads_sphere");
        ASSERT_NE(head, nullptr);
        const Rgba shown = head->GetComponent<Renderer>()->GetMaterial()->GetColor("_Color");
        const Rgba expected =
            figure->CurState == PlayerMove::State::Move ? figure->MoveColor : figure->IdleColor;
        EXPECT_EQ(shown, expected) << figure->GetSceneObject().Name();
    }
    const UIManager& ui = UIManager::Instance();
    ASSERT_TRUE(ui.IsUIOpened("GameUI"));
    const auto* window = dynamic_cast<GameUI*>(ui.GetUI("GameUI"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Hand1->Owner().ActiveInHierarchy());
    const Node* badge = window->GetNode().Find("Level/Plate/Text");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->GetComponent<Text>()->GetText(),
              "LEVEL " + std::to_string(GameManager::Instance->CurLevel));
    EXPECT_TRUE(window->Hand2->Owner().ActiveInHierarchy());
    EXPECT_FALSE(ui.IsUIOpened("FailUI"));
    EXPECT_FALSE(ui.IsUIOpened("FinishUI"));
}

} // namespace

TEST(FirstFrame, ShowsTheStartOfTheLevelAtStartUpAndAfterARestart) {
    LogCapture quiet;
    SceneRunner run;
    StartGameScene(run.scene());
    Autopilot pilot(2);
    Handle<Controller> seen;
    int levelsMade = 0;
    for (int frame = 0; frame < 60 * 90 && levelsMade < 2; ++frame) {
        const Autopilot::Pointer p = pilot.Step();
        Input::Current().FeedPointer(p.Held, p.Position);
        run.Frames(1);
        Controller* level = Controller::Instance.Get();
        if (!level || Handle<Controller>(level) == seen) {
            // Once the run is on, the whole squad falls at once: the autopilot restarts the level.
            if (level && level->IsMoving())
                while (!level->Players.empty())
                    level->Players.front()->GetComponent<PlayerMove>()->Dead();
            continue;
        }
        seen = Handle<Controller>(level);
        ++levelsMade;
        SCOPED_TRACE("level made in frame " + std::to_string(frame + 1));
        ExpectTheLevelsStartScreen(*level);
    }
    EXPECT_EQ(levelsMade, 2) << "the first level, then its restart";
}
