/*
 * Checks that levels are counted from template files, that starting a level loads the game scene,
 * and that registration accepts one name. The first two tests point their scene at a TempAssets
 * folder, so the files written there decide the outcome.
 */
#include "game/flow/GameLevels.h"

#include "engine/core/Log.h"
#include "engine/core/RegistrationError.h"
#include "framework/LevelCatalog.h"
#include "game/flow/GameManager.h"
#include "tests/common/SceneRunner.h"
#include "tests/common/TempAssets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(GameLevels, CountsTheLevelTemplatesFromLevelOneToTheFirstGap) {
    // Counting stops at the first missing number: {1, 2, 4} gives 2 because 3 is absent, and {2,
    // 3} gives 0 because 1 is.
    const struct {
        std::vector<int> Present;
        int Count;
    } cases[] = {{{}, 0}, {{1}, 1}, {{1, 2, 3}, 3}, {{1, 2, 4}, 2}, {{2, 3}, 0}};
    for (const auto& c : cases) {
        SceneRunner run;
        TempAssets assets;
        for (int level : c.Present)
            assets.Write("Levels/Level" + std::to_string(level) + ".json", R"({"name": "Level"})");
        assets.Use(run.scene());
        EXPECT_EQ(GameLevels::Count(run.scene()), c.Count) << c.Present.size() << " templates";
    }
}

TEST(GameLevels, StartsTheGameSceneAtTheLevelAndAMissingSceneChangesNothing) {
    LogCapture log;
    SceneRunner run;
    Scene& s = run.scene();
    TempAssets assets;
    assets.Use(s);
    // Stands for what is already loaded: it must survive the failed start and be on its way out
    // after the successful one.
    SceneObject& before = s.CreateObject("Before");
    EXPECT_FALSE(GameLevels::Start(s, 2));
    EXPECT_FALSE(before.IsDestroying());
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"GameLevels: 'Scenes/Game' cannot be loaded; no level starts"});

    // The file appears only after a load has failed, so that failure must not be remembered.
    assets.Write("Scenes/Game.json", R"({"name": "Game", "components": [{"type": "GameManager"}]})");
    ASSERT_TRUE(GameLevels::Start(s, 2));
    ASSERT_NE(GameManager::Instance.Get(), nullptr);
    EXPECT_EQ(GameManager::Instance->CurLevel, 2); // set before its first frame
    EXPECT_TRUE(before.IsDestroying());
}

TEST(GameLevels, AreInTheCatalogAndASecondGameIsRefused) {
    ASSERT_TRUE(LevelCatalog::Registered()); // by the game's registration
    // Repeating the name already registered is accepted; a different one throws.
    EXPECT_NO_THROW(GameLevels::Register("game"));
    try {
        GameLevels::Register("another game");
        FAIL() << "a second registrant was accepted";
    } catch (const RegistrationError& e) {
        EXPECT_STREQ(e.what(), "levels registered twice: by game and by another game");
    }
}

} // namespace
