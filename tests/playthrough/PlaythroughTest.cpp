// The shipped game, played headless with the autopilot from the game scene on, as the executable's default
// run.

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/ValidateAll.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "framework/MusicManager.h"
#include "game/flow/Autopilot.h"
#include "game/flow/GameManager.h"
#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr float kFightPause = 1.5f;      // the boss stands this long between its entrance and the fight
constexpr int kFramesPerLevel = 60 * 90; // no level of ours lasts a minute and a half

std::string Describe(const std::vector<LevelRecorder::Report>& reports) {
    std::string out;
    for (const LevelRecorder::Report& r : reports)
        out += LevelRecorder::Format(r) + "\n";
    return out;
}

} // namespace

TEST(ShippedAssets, PassTheCheck) {
    LogCapture quiet;
    std::string problems;
    for (const AssetProblem& p : ValidateAll({}))
        problems += p.ToString() + "\n";
    EXPECT_EQ(problems, "");
}

TEST(Playthrough, TheAutopilotWinsEveryShippedLevelInTurn) {
    LogCapture log;
    SceneRunner run; // the executable's default seed
    Scene& scene = run.scene();
    scene.Service<ResourceStore>().Load<ObjectTemplate>("Scenes/Game")->Instantiate(scene);
    ASSERT_TRUE(GameManager::Instance.Get());
    const int levels = GameManager::Instance->MaxLevel;
    ASSERT_GE(levels, 5);

    Autopilot pilot(levels);
    for (int frame = 0; frame < levels * kFramesPerLevel && !pilot.Done(); ++frame) {
        const Autopilot::Pointer p = pilot.Step();
        Input::Current().FeedPointer(p.Held, p.Position);
        run.Frames(1);
    }
    const std::vector<LevelRecorder::Report>& reports = pilot.Reports();
    ASSERT_TRUE(pilot.Done()) << "levels ended:\n" << Describe(reports);

    int twoBossLevels = 0;
    for (size_t i = 0; i < reports.size(); ++i) {
        const LevelRecorder::Report& r = reports[i];
        SCOPED_TRACE(LevelRecorder::Format(r));
        EXPECT_EQ(r.Level, static_cast<int>(i) + 1) << "no thanks goes on to the next level";
        EXPECT_EQ(r.Window, "FinishUI");
        EXPECT_GE(r.Bosses, 1);
        EXPECT_EQ(r.BossesKilled, r.Bosses);
        EXPECT_EQ(r.BossHp, 0);
        EXPECT_GT(r.Recruited, 0);
        // How the levels are meant to play.
        EXPECT_GE(r.RunSeconds, 15.0f);
        EXPECT_LE(r.RunSeconds, 30.0f);
        EXPECT_GE(r.BossSeconds, 5.0f + kFightPause);
        EXPECT_LE(r.BossSeconds, 20.0f + kFightPause);
        twoBossLevels += r.Bosses == 2 ? 1 : 0;
    }
    EXPECT_GE(twoBossLevels, 1) << "one level has two bosses, and both die";
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>()) << "content errors in play";
    const MusicManager& audio = MusicManager::Instance();
    EXPECT_TRUE(audio.BGMActive() && audio.SoundActive() && audio.SoundVolume() == 1.0f)
        << "the autopilot leaves the settings alone";
}
