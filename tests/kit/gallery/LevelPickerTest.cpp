/*
 * Checks that a tap on a level's cell replaces the gallery with that level, and that a game which
 * cannot be loaded leaves the picker where it was. The first test works on the shipped gallery and
 * takes the expected number of cells from a second copy of the game scene. The second builds a
 * bare picker over empty assets and calls it directly. GameManager::Instance is the shared state
 * to watch: it must be null until the tap and set after it.
 */
#include "gallery/LevelPicker.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "gallery/Gallery.h"
#include "game/flow/GameManager.h"
#include "tests/common/SceneRunner.h"
#include "tests/common/TempAssets.h"
#include "tests/common/UIFixtures.h"
#include "widgets/VerticalGridList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ui_fixtures::Pointer;

/// The shipped gallery turned to its level page.
struct LevelsPage {
    // Each initialiser uses the members above it, from the scene to the root, its page and the
    // page's list, so the order of declaration matters.
    LogCapture log;
    SceneRunner run;
    Scene& s = run.scene();
    SceneObject& root = s.Service<ResourceStore>().Load<ObjectTemplate>("Scenes/Gallery")->Instantiate(s);
    SceneObject& page = root.GetNode().Find("Pages/Levels")->Owner();
    VerticalGridList& list = *page.GetComponent<VerticalGridList>();

    LevelsPage() {
        Gallery& gallery = *root.GetComponent<Gallery>();
        run.Frames(1);
        // The page is found by identity, not by a fixed number, so the pages may be reordered
        // freely.
        for (size_t i = 0; i < gallery.Pages.size(); ++i)
            if (gallery.Pages[i].Get() == &page) gallery.Show(static_cast<int>(i));
        run.Frames(2);
    }
    [[nodiscard]] std::vector<std::string> labels() const {
        std::vector<std::string> out;
        for (const Handle<Node>& cell : list.Childs())
            out.push_back(cell->Owner().GetComponentInChildren<Text>()->GetText());
        return out;
    }
};

TEST(LevelPicker, ShowsOneCellPerLevelOfTheGameSceneAndTappingOneStartsThatLevel) {
    LevelsPage p;
    const std::shared_ptr<ObjectTemplate> game =
        p.s.Service<ResourceStore>().Load<ObjectTemplate>("Scenes/Game");
    // The count the game scene's manager plays, read from a copy that never wakes.
    int maxLevel = 0;
    {
        SceneRunner other;
        SceneObject& asleep = other.scene().CreateObject("Asleep");
        // Must come before the Instantiate below: a copy put under an inactive parent does not
        // become active.
        asleep.SetActive(false);
        maxLevel = game->Instantiate(other.scene(), &asleep.GetNode()).GetComponent<GameManager>()->MaxLevel;
    }
    // The tap below uses the third cell, so fewer levels would read past the end of the list.
    ASSERT_GE(maxLevel, 3);
    std::vector<std::string> expected;
    for (int level = 1; level <= maxLevel; ++level)
        expected.push_back(std::to_string(level));
    EXPECT_EQ(p.labels(), expected);
    EXPECT_EQ(GameManager::Instance.Get(), nullptr); // reading the count started no game

    // Cells count from 0 and levels from 1: index 2 is level 3.
    Pointer{p.s}.Click(p.list.Childs()[2]->AsUI()->PivotScreenPoint());
    p.run.Frames(2);
    ASSERT_NE(GameManager::Instance.Get(), nullptr);
    EXPECT_EQ(GameManager::Instance->CurLevel, 3);
    ASSERT_NE(GameManager::Instance->LevelRoot(), nullptr);
    EXPECT_EQ(GameManager::Instance->LevelRoot()->Name(), "Level3");
    EXPECT_EQ(p.s.Find("Gallery"), nullptr); // the gallery is gone
    EXPECT_EQ(p.log.Texts(LogLevel::Error), std::vector<std::string>());
}

TEST(LevelPicker, AGameThatCannotStartLeavesTheGalleryAndSaysWhy) {
    LogCapture log;
    SceneRunner run;
    Scene& s = run.scene();
    TempAssets assets; // no game scene, no level
    // Has to precede the picker's calls, which would otherwise look for the game scene in the
    // shipped assets.
    assets.Use(s);
    SceneObject& o = s.CreateUIObject("Picker");
    VerticalGridList& list = o.AddComponent<VerticalGridList>();
    LevelPicker& picker = o.AddComponent<LevelPicker>();
    picker.List = Handle<VerticalGridList>(list);
    picker.Cell = Handle<Node>(s.CreateUIObject("Cell").GetNode());
    EXPECT_EQ(picker.LevelCount(), 0);
    // Pick takes the level number itself, not a cell index, as the "level 2" in the message shows.
    picker.Pick(2);
    EXPECT_FALSE(o.IsDestroying());
    // The whole list is compared, so LevelCount and Pick together log these two errors and no
    // others.
    EXPECT_EQ(
        log.Texts(LogLevel::Error),
        (std::vector<std::string>{"GameLevels: 'Scenes/Game' cannot be loaded; no level starts",
                                  "LevelPicker on 'Picker': level 2 cannot be started; the gallery stays"}));
}

} // namespace
