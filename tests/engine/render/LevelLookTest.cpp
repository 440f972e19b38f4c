// The shipped levels as a player sees them late in the run: the side walls still stand out from the sky
// behind them, however far their ends are from the camera.

#include "autoplay/Autopilot.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/flow/Controller.h"
#include "game/flow/GameManager.h"
#include "tests/common/GameScene.h"
#include "tests/common/GlTestContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kLate = 12.0f; // world units before the boss point: the end of the run

/// Pixels of the upper half (the far part of the track) that change by more than a little between two
/// frames of the same size.
int changedFarPixels(const Texture2D& a, const Texture2D& b) {
    int changed = 0;
    for (int y = a.Height() / 2; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const Rgba p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.12f) ++changed;
        }
    return changed;
}

} // namespace

TEST(LevelLook, TheSideWallsShowLateInEveryLevel) {
    OPEN_GL_OR_LEAVE(gl);
    LogCapture quiet;
    Scene& scene = gl->GetScene();
    scene.SetScreenSize({270, 480}); // a small phone screen keeps the software renderer quick
    ASSERT_TRUE(StartGameScene(scene));
    const int levels = GameManager::Instance->MaxLevel;
    Autopilot pilot(levels);
    for (int level = 1; level <= levels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        // Simulation only until the end of this level's run.
        Controller* squad = nullptr;
        for (int frame = 0; frame < 60 * 90; ++frame) {
            squad = Controller::Instance.Get();
            if (squad && GameManager::Instance->CurLevel == level && squad->Cam.Get() &&
                squad->BossPoint.Get() && squad->Cam->Position().z >= squad->BossPoint->Position().z - kLate)
                break;
            const Autopilot::Pointer p = pilot.Step();
            Input::Current().FeedPointer(p.Held, p.Position);
            scene.Frame(1.0f / 60.0f);
        }
        ASSERT_NE(squad, nullptr);
        ASSERT_EQ(GameManager::Instance->CurLevel, level);

        scene.Service<SceneRenderer>().SetBackend(gl->SharedBackend());
        Node& track = *squad->GetNode().Find("Track");
        auto frameWithWalls = [&](bool shown) {
            for (const char* wall : {"WallL", "WallR"})
                track.Find(wall)->Owner().SetActive(shown);
            scene.Frame(0.0f); // drawn again, nothing moves
            for (const std::string& e : gl->Backend().TakeErrors())
                ADD_FAILURE() << e;
            return gl->Backend().ReadPixels(nullptr);
        };
        const auto without = frameWithWalls(false);
        const auto with = frameWithWalls(true);
        scene.Service<SceneRenderer>().SetBackend(nullptr);
        ASSERT_TRUE(with && without);
        const int half = with->Width() * with->Height() / 2;
        EXPECT_GT(changedFarPixels(*with, *without), half / 18)
            << "the far parts of the walls take the colour of the sky";
    }
}
