/*
 * Opens a settings window with some fields left unset or pointing at the wrong object, and checks
 * that each gives one error while the toggles that are set work in both directions: they take
 * their state from the switches on opening and write it back when changed.
 */
#include "game/flow/SettingsUI.h"

#include "engine/core/Log.h"
#include "engine/platform/Vibration.h"
#include "engine/ui/Toggle.h"
#include "framework/MusicManager.h"
#include "tests/common/SceneRunner.h"
#include "tests/common/UIFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace ui_fixtures;

TEST(SettingsUI, AWindowMissingItsPartsNamesEachFieldAndWiresTheRest) {
    SceneRunner run;
    LogCapture log;
    Scene& s = run.scene();
    SceneObject& window = RectAt(s, "SettingsUI", CanvasRoot(s).GetNode(), 0, 0, 540, 960);
    SettingsUI& settings = window.AddComponent<SettingsUI>();
    SceneObject& music = RectAt(s, "Music", window.GetNode(), 0, 0, 40, 40);
    Toggle& toggle = music.AddComponent<Toggle>();
    settings.MusicToggle = Handle<Node>(music.GetNode());
    settings.SoundToggle = Handle<Node>(window.GetNode()); // no Toggle there
    SceneObject& buzz = RectAt(s, "Vibration", window.GetNode(), 0, 60, 40, 40);
    Toggle& vibration = buzz.AddComponent<Toggle>();
    settings.VibrationToggle = Handle<Node>(buzz.GetNode());
    // Both switches are off before the window opens, so turning the toggles on later is a change
    // that can be seen in the services.
    MusicManager::Instance().ActiveBGM(false);
    s.Service<Vibration>().SetActive(false);
    settings.OnOpen(nullptr);
    EXPECT_FALSE(toggle.IsOn()) << "shows the music switch as it is";
    EXPECT_FALSE(vibration.IsOn()) << "and the vibration switch";
    // VolumeSlider and CloseBtn are never assigned, while SoundToggle holds a live node of the
    // wrong kind. The comparison also fixes the order of the lines.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "SettingsUI on 'SettingsUI': SoundToggle is not set to an object with a Toggle; the switch "
                  "does nothing",
                  "SettingsUI on 'SettingsUI': VolumeSlider is not set to an object with a Slider; the "
                  "volume stays",
                  "SettingsUI on 'SettingsUI': CloseBtn is not set; the button does nothing"}));
    // The errors above must not have cut the wiring short: VibrationToggle still reaches its
    // service.
    toggle.SetIsOn(true);
    EXPECT_TRUE(MusicManager::Instance().BGMActive());
    vibration.SetIsOn(true);
    EXPECT_TRUE(s.Service<Vibration>().Active());
}

} // namespace
