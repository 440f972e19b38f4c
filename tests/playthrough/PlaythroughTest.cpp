// The shipped game, played headless with the autopilot from the game scene on, as the executable's default
// run.

#include "autoplay/Autopilot.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/ValidateAll.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "framework/MusicManager.h"
#include "game/flow/GameManager.h"
#include "tests/common/GameScene.h"
#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr float kFightPause = 1.5f;      // the boss stands this long between its entrance and the fight
constexpr int kFramesPerLevel = 60 * 90; // no level of ours lasts a minute and a half
constexpr int kShippedLevels = 8;        // Levels/Level1 .. Level8, each also played on its own below
constexpr int kHordeLevel = 6;           // the long run where the squad grows to about two hundred

/// What a shipped level is meant to be: how long its run lasts and how big a squad the autopilot brings
/// to the boss.
struct LevelShape {
    float MaxRunSeconds = 30.0f;
    int MinSquadAtBoss = 1;
};

LevelShape ShapeOf(int level) {
    return level == kHordeLevel ? LevelShape{60.0f, 150} : LevelShape{};
}

std::string Describe(const std::vector<LevelRecorder::Report>& reports) {
    std::string out;
    for (const LevelRecorder::Report& r : reports)
        out += LevelRecorder::Format(r) + "\n";
    return out;
}

/// The game scene as the executable starts it, with the default seed.
struct GameRun {
    LogCapture Log;
    SceneRunner Run;

    GameRun() {
        Scene& scene = Run.scene();
        StartGameScene(scene);
    }

    /// Frames with the autopilot's pointer until it is done or `frames` have passed.
    void StartAt(int level) {
        ASSERT_TRUE(GameManager::Instance.Get());
        ASSERT_LE(level, GameManager::Instance->MaxLevel);
        GameManager::Instance->CurLevel = level; // read when the manager starts, at the first frame
    }

    void Play(Autopilot& pilot, int frames) {
        for (int frame = 0; frame < frames && !pilot.Done(); ++frame) {
            const Autopilot::Pointer p = pilot.Step();
            Input::Current().FeedPointer(p.Held, p.Position);
            Run.Frames(1);
        }
    }
};

/// A level won as it is meant to play: every boss killed, figures recruited, and the run and the boss
/// fight each within their intended length.
void ExpectWonAsMeant(const LevelRecorder::Report& r) {
    const LevelShape shape = ShapeOf(r.Level);
    EXPECT_EQ(r.Window, "FinishUI");
    EXPECT_GE(r.Bosses, 1);
    EXPECT_EQ(r.BossesKilled, r.Bosses);
    EXPECT_EQ(r.BossHp, 0);
    EXPECT_GT(r.Recruited, 0);
    EXPECT_GE(r.SquadAtBoss, shape.MinSquadAtBoss);
    EXPECT_GE(r.RunSeconds, 15.0f);
    EXPECT_LE(r.RunSeconds, shape.MaxRunSeconds);
    EXPECT_GE(r.BossSeconds, 5.0f + kFightPause);
    EXPECT_LE(r.BossSeconds, 20.0f + kFightPause);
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
    GameRun game;
    ASSERT_TRUE(GameManager::Instance.Get());
    const int levels = GameManager::Instance->MaxLevel;
    ASSERT_GE(levels, 5);
    EXPECT_EQ(levels, kShippedLevels)
        << "LevelPlaythrough plays each shipped level on its own: list them all";

    Autopilot pilot(levels);
    game.Play(pilot, levels * kFramesPerLevel);
    const std::vector<LevelRecorder::Report>& reports = pilot.Reports();
    ASSERT_TRUE(pilot.Done()) << "levels ended:\n" << Describe(reports);

    int twoBossLevels = 0;
    for (size_t i = 0; i < reports.size(); ++i) {
        const LevelRecorder::Report& r = reports[i];
        SCOPED_TRACE(LevelRecorder::Format(r));
        EXPECT_EQ(r.Level, static_cast<int>(i) + 1) << "no thanks goes on to the next level";
        ExpectWonAsMeant(r);
        twoBossLevels += r.Bosses == 2 ? 1 : 0;
    }
    EXPECT_GE(twoBossLevels, 1) << "one level has two bosses, and both die";
    EXPECT_EQ(game.Log.Texts(LogLevel::Error), std::vector<std::string>()) << "content errors in play";
    const MusicManager& audio = MusicManager::Instance();
    EXPECT_TRUE(audio.BGMActive() && audio.SoundActive() && audio.SoundVolume() == 1.0f)
        << "the autopilot leaves the settings alone";
}

// Each level on its own, from a new game that starts there (as --level does), so that the levels play in
// parallel and a failure names its level.
class LevelPlaythrough : public ::testing::TestWithParam<int> {};

TEST_P(LevelPlaythrough, TheAutopilotWinsTheLevelFromANewGameStartedThere) {
    GameRun game;
    game.StartAt(GetParam());

    Autopilot pilot(1);
    game.Play(pilot, kFramesPerLevel);
    ASSERT_TRUE(pilot.Done()) << "levels ended:\n" << Describe(pilot.Reports());
    const LevelRecorder::Report& r = pilot.Reports()[0];
    SCOPED_TRACE(LevelRecorder::Format(r));
    EXPECT_EQ(r.Level, GetParam());
    ExpectWonAsMeant(r);
    EXPECT_EQ(game.Log.Texts(LogLevel::Error), std::vector<std::string>()) << "content errors in play";
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelPlaythrough, ::testing::Range(1, kShippedLevels + 1),
                         [](const ::testing::TestParamInfo<int>& level) {
                             return "Level" + std::to_string(level.param);
                         });

// The slalom of crate walls (7) and the doors whose switch is off the squad's line before a line of guards
// (8) are lost by a squad that is not steered: a finger goes down and never moves.
class UnsteeredPlaythrough : public ::testing::TestWithParam<int> {};

TEST_P(UnsteeredPlaythrough, AFingerThatNeverMovesLosesTheLevel) {
    GameRun game;
    game.StartAt(GetParam());
    LevelRecorder recorder;
    std::optional<LevelRecorder::Report> report;
    for (int frame = 0; frame < kFramesPerLevel && !report; ++frame) {
        Input::Current().FeedPointer(frame >= 30, {270, 240});
        game.Run.Frames(1);
        report = recorder.Watch();
    }
    ASSERT_TRUE(report.has_value()) << "no window opened";
    SCOPED_TRACE(LevelRecorder::Format(*report));
    EXPECT_EQ(report->Level, GetParam());
    EXPECT_EQ(report->Window, "FailUI");
    EXPECT_EQ(report->Recruited, 0) << "every group waits off the straight line";
    EXPECT_EQ(report->SquadAtBoss, 0) << "the squad dies before the boss";
}

INSTANTIATE_TEST_SUITE_P(Shipped, UnsteeredPlaythrough, ::testing::Values(7, 8),
                         [](const ::testing::TestParamInfo<int>& level) {
                             return "Level" + std::to_string(level.param);
                         });

TEST(Playthrough, TheHordeGrowsOnlyWhereTheSquadIsSteered) {
    GameRun steered;
    steered.StartAt(kHordeLevel);
    Autopilot pilot(1);
    steered.Play(pilot, kFramesPerLevel);
    ASSERT_TRUE(pilot.Done());
    const LevelRecorder::Report& autopilot = pilot.Reports()[0];

    // A finger that goes down at the start and never moves: the squad runs straight down its first lane.
    GameRun straight;
    straight.StartAt(kHordeLevel);
    LevelRecorder recorder;
    std::optional<LevelRecorder::Report> report;
    for (int frame = 0; frame < kFramesPerLevel && !report; ++frame) {
        Input::Current().FeedPointer(frame >= 30, {270, 240});
        straight.Run.Frames(1);
        report = recorder.Watch();
    }
    ASSERT_TRUE(report.has_value()) << "no window opened";
    SCOPED_TRACE(LevelRecorder::Format(autopilot) + "\n" + LevelRecorder::Format(*report));
    EXPECT_LT(static_cast<float>(report->Recruited), 0.6f * static_cast<float>(autopilot.Recruited));
}
