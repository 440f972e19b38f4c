// The settings window of the shipped game, reached the way a player reaches it: the autopilot wins level 1,
// then the pointer opens the settings from the finish window and works its switches and slider.

#include "autoplay/Autopilot.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/platform/Vibration.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "framework/MusicManager.h"
#include "framework/UIManager.h"
#include "game/flow/FinishUI.h"
#include "game/flow/SettingsUI.h"
#include "tests/common/GameScene.h"
#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

namespace {

class SettingsFromFinish : public ::testing::Test {
protected:
    SettingsFromFinish() {
        Scene& scene = run.scene();
        StartGameScene(scene);
        Autopilot pilot(1);
        for (int frame = 0; frame < 60 * 90 && !UIManager::Instance().IsUIOpened("FinishUI"); ++frame) {
            const Autopilot::Pointer p = pilot.Step();
            Input::Current().FeedPointer(p.Held, p.Position);
            run.Frames(1);
        }
        Input::Current().FeedPointer(false, {0, 0});
        run.Frames(1);
    }
    /// Presses and releases over the centre of a node's rectangle, one frame each.
    void click(const Node& node) { press(node, 0.5f, 0.5f, 0.5f); }
    /// Presses at `from` of the way across a node, drags to `to` of the way, releases there.
    void press(const Node& node, float from, float to, float y) {
        const Rect r = node.AsUI()->ScreenRect();
        const auto at = [&](float f) { return Vec2(r.x + r.width * f, r.y + r.height * y); };
        Input::Current().FeedPointer(true, at(from));
        run.Frames(1);
        for (int i = 1; i <= 4; ++i) {
            Input::Current().FeedPointer(true, at(from + (to - from) * static_cast<float>(i) / 4.0f));
            run.Frames(1);
        }
        Input::Current().FeedPointer(false, at(to));
        run.Frames(1);
    }
    SettingsUI* settings() { return dynamic_cast<SettingsUI*>(UIManager::Instance().GetUI("SettingsUI")); }

    LogCapture log;
    SceneRunner run;
};

TEST_F(SettingsFromFinish, TurningMusicOffThroughTheWindowStopsTheMusicAndTheSettingsLastForTheRun) {
    ASSERT_TRUE(UIManager::Instance().IsUIOpened("FinishUI"));
    MusicManager& audio = MusicManager::Instance();
    ASSERT_TRUE(audio.BGMAudioSource().IsPlaying());
    auto* finish = dynamic_cast<FinishUI*>(UIManager::Instance().GetUI("FinishUI"));
    ASSERT_NE(finish, nullptr);
    Node& button = *finish->SettingsBtn;
    const Rect r = button.AsUI()->ScreenRect();
    Input::Current().FeedPointer(true, {r.x + r.width / 2, r.y + r.height / 2});
    run.Frames(1);
    EXPECT_FLOAT_EQ(button.LocalScale().x, 1.05f) << "the pressed look";
    EXPECT_TRUE(button.Find("Outline")->Owner().ActiveSelf());
    Input::Current().FeedPointer(false, {r.x + r.width / 2, r.y + r.height / 2});
    run.Frames(1);
    EXPECT_FLOAT_EQ(button.LocalScale().x, 1.0f);
    EXPECT_FALSE(button.Find("Outline")->Owner().ActiveSelf());
    ASSERT_NE(settings(), nullptr);
    run.Frames(30); // the window pops in: what it shows moves until that has settled
    EXPECT_TRUE(settings()->MusicToggle->GetComponent<Toggle>()->IsOn()) << "shows the music switch as it is";

    click(*settings()->MusicToggle);
    EXPECT_FALSE(audio.BGMActive());
    EXPECT_FALSE(audio.BGMAudioSource().IsPlaying());
    EXPECT_TRUE(audio.SoundActive()) << "the sound switch is its own";

    Vibration& vibration = run.scene().Service<Vibration>();
    EXPECT_GT(vibration.Taken(), 0) << "the level's recruits, deaths, boss hits and win buzzed";
    EXPECT_TRUE(settings()->VibrationToggle->GetComponent<Toggle>()->IsOn());
    click(*settings()->VibrationToggle);
    EXPECT_FALSE(vibration.Active());
    EXPECT_TRUE(audio.SoundActive()) << "and so is the vibration switch";

    press(*settings()->VolumeSlider, 0.5f, 0.25f, 0.5f); // dragged down to a quarter
    EXPECT_NEAR(audio.SoundVolume(), 0.25f, 0.03f);

    click(*settings()->CloseBtn);
    EXPECT_FALSE(UIManager::Instance().IsUIOpened("SettingsUI"));
    EXPECT_TRUE(UIManager::Instance().IsUIOpened("FinishUI"));
    click(*finish->SettingsBtn); // a fresh window shows what was set
    ASSERT_NE(settings(), nullptr);
    EXPECT_FALSE(settings()->MusicToggle->GetComponent<Toggle>()->IsOn());
    EXPECT_NEAR(settings()->VolumeSlider->GetComponent<Slider>()->Value(), audio.SoundVolume(), 1e-6f);
    EXPECT_FALSE(audio.BGMAudioSource().IsPlaying()) << "opening the window changes nothing";
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>());
}

} // namespace
