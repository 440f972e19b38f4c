/*
 * Runs a GameManager over the fixture levels and checks which level is loaded after a start, a
 * restart, a step to the next level, a failed load or a click in an end window. The name of
 * LevelRoot tells which template was really loaded, CurLevel what the manager has noted. The first
 * load waits for the first frame, so the tests choose the levels through Manager() and then run
 * one frame.
 */
#include "game/flow/GameManager.h"
#include "engine/assets/ResourceStore.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "framework/UIManager.h"
#include "game/actors/BaseBullet.h"
#include "tests/common/GameFixture.h"

namespace {

class GameManagerTest : public GameFixture {
protected:
    GameManager& Manager(int cur, int max) {
        SceneObject& o = scene().CreateObject("GameManager");
        // Stays open until the return, so CurLevel and MaxLevel are in place before the batch
        // ends.
        Scene::Batch batch(scene());
        GameManager& m = o.AddComponent<GameManager>();
        m.CurLevel = cur;
        m.MaxLevel = max;
        return m;
    }
    [[nodiscard]] std::string Loaded(const GameManager& m) const {
        return m.LevelRoot() ? m.LevelRoot()->Name() : "none";
    }
};

TEST_F(GameManagerTest, StartsTheAnalyticsAndTheFirstLevelBeforeItsFirstFrame) {
    GameManager& m = Manager(2, 3);
    EXPECT_EQ(GameManager::Instance.Get(), &m);
    EXPECT_EQ(Loaded(m), "none");
    Frames(1);
    EXPECT_EQ(AnalyticsSdk::Current().InitializeCalls(), 1);
    EXPECT_EQ(Loaded(m), "Level2");
}

TEST_F(GameManagerTest, ShotsOfBothSidesPassThroughEachOther) {
    Manager(1, 2);
    Frames(1);
    // The two start 2 units apart and head for each other; a contact that counted would have ended
    // at least one before the tally.
    BaseBullet::CreateBullet(Template("Bullets/Squad"), {0, 1, 10}, Vec3::Forward(), false);
    BaseBullet::CreateBullet(Template("Bullets/Enemy"), {0, 1, 12}, Vec3::Back(), true);
    Frames(20); // they meet in the sixth frame
    int flying = 0;
    for (Node* root : scene().Roots())
        if (BaseBullet* b = root->GetComponent<BaseBullet>()) flying += b->IsRunning();
    EXPECT_EQ(flying, 2);
}

TEST_F(GameManagerTest, RestartAndNextLevelWalkTheSequenceAndDrawAnEarlierLevelAfterTheLast) {
    struct Step {
        void (GameManager::*action)();
        int level; // expected CurLevel and template afterwards
    };
    GameManager& m = Manager(1, 2);
    Frames(1);
    // With two levels the draw after the last can give only level 1, so the expected sequence is
    // fixed.
    const Step steps[] = {{&GameManager::NextLevel, 2},
                          {&GameManager::Restart, 2},
                          {&GameManager::NextLevel, 1},
                          {&GameManager::NextLevel, 2}};
    for (const Step& s : steps) {
        // A handle taken before the change can still be asked whether the old level is alive.
        const Handle<Node> before(m.LevelRoot());
        (m.*s.action)();
        Frames(1);
        EXPECT_FALSE(before.IsAlive()); // the old instance went as a whole
        EXPECT_EQ(m.CurLevel, s.level);
        EXPECT_EQ(Loaded(m), "Level" + std::to_string(s.level));
    }
}

TEST_F(GameManagerTest, PastTheLastLevelTheDrawNeverGivesTheLastAndRestartKeepsTheDraw) {
    GameManager& m = Manager(3, 3);
    Frames(1);
    std::vector<int> drawn;
    for (int i = 0; i < 40; ++i) {
        // Each round starts from the last level again; otherwise NextLevel could step from 1 to 2
        // without drawing.
        m.CurLevel = 3;
        m.NextLevel();
        drawn.push_back(m.CurLevel);
        EXPECT_EQ(Loaded(m), "Level" + std::to_string(m.CurLevel));
        // Restart must reload the drawn level and not draw again.
        m.Restart();
        EXPECT_EQ(Loaded(m), "Level" + std::to_string(drawn.back()));
    }
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), 3), 0);
    EXPECT_GT(std::count(drawn.begin(), drawn.end(), 1), 0);
    EXPECT_GT(std::count(drawn.begin(), drawn.end(), 2), 0);
}

TEST_F(GameManagerTest, AMissingLevelIsReportedAndLevelOneLoadsInstead) {
    GameManager& m = Manager(1, 5); // no Level4 or Level5 among the fixtures
    Frames(1);
    m.LoadLevel(4);
    EXPECT_EQ(m.CurLevel, 1);
    EXPECT_EQ(Loaded(m), "Level1");
    ASSERT_FALSE(mLog.Texts(LogLevel::Error).empty());
    EXPECT_NE(mLog.Texts(LogLevel::Error).front().find("Levels/Level4"), std::string::npos);
    EXPECT_FALSE(m.HasStopped());
}

TEST_F(GameManagerTest, WithoutLevelOneTheGameStopsWithTheError) {
    // Set before the manager exists, so even its first load finds nothing.
    scene().Service<ResourceStore>().SetRoot(std::filesystem::temp_directory_path()); // no levels at all
    GameManager& m = Manager(1, 2);
    Frames(1);
    EXPECT_TRUE(m.HasStopped());
    EXPECT_EQ(Loaded(m), "none");
    const std::vector<std::string> errors = mLog.Texts(LogLevel::Error);
    // The load error may stand anywhere among the errors, while the message about stopping must be
    // the last.
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& line) {
        return line.find("'Levels/Level1'") != std::string::npos;
    }));
    EXPECT_EQ(errors.back(), "GameManager: level 1 cannot be loaded; the game stops");
}

TEST_F(GameManagerTest, TheWindowsButtonsRestartOrGoOnAndCloseTheirWindow) {
    struct Case {
        const char* window;
        const char* button;
        int level; // loaded after the click, from level 2 of 3
    };
    GameManager& m = Manager(2, 3);
    Frames(1);
    for (const Case c : {Case{"FailUI", "Restart", 2}, Case{"FinishUI", "Restart", 2},
                         Case{"FinishUI", "NoThanks", 3}, Case{"FinishUI", "Next", 3}}) {
        // An earlier row may have moved on to level 3, so each one starts from level 2 again.
        m.LoadLevel(2);
        UIManager::Instance().Open(c.window, {});
        Click(*UIManager::Instance().GetUITrans(c.window)->Find(c.button));
        EXPECT_EQ(Loaded(m), "Level" + std::to_string(c.level)) << c.window << "/" << c.button;
        EXPECT_FALSE(UIManager::Instance().IsUIOpened(c.window)) << c.window << "/" << c.button;
    }
}

} // namespace
