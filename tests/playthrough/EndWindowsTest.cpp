// The shipped windows' animations in play: the pop-in of the end windows and the hint, the sliding hands,
// the level badges and the win's stars.

#include "anim/AutoFlyTo.h"
#include "autoplay/Autopilot.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/UINode.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/UIManager.h"
#include "game/flow/Controller.h"
#include "game/flow/FinishUI.h"
#include "game/flow/GameManager.h"
#include "tests/common/GameScene.h"
#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

constexpr int kFramesPerLevel = 60 * 90;
constexpr int kFinishBeat = 42; // the win's panel pops in 0.7 s after the last boss falls

// Throws when the window or the path is missing, so callers can use the reference unchecked.
Node& inWindow(const char* window, const char* path) {
    Node* root = UIManager::Instance().GetUITrans(window);
    Node* node = root ? root->Find(path) : nullptr;
    if (!node) throw std::runtime_error(std::string(window) + " has no " + path);
    return *node;
}
std::string textOf(Node& n) {
    return n.GetComponent<Text>()->GetText();
}
float scaleOf(Node& n) {
    return n.LocalScale().x;
}

/// The scale a pop-in goes through: the first frame's, the largest, and the one after 0.4 s.
struct PopIn {
    float First = 0, Peak = 0, Settled = 0;
};
// First is read before any frame is run here, so call this right after the frame the window opened
// in. The 24 frames make 0.4 s at 60 per second.
PopIn watchPopIn(SceneRunner& run, Node& panel) {
    PopIn p;
    p.First = scaleOf(panel);
    for (int i = 0; i < 24; ++i) {
        run.Frames(1);
        p.Peak = std::max(p.Peak, scaleOf(panel));
    }
    p.Settled = scaleOf(panel);
    return p;
}
void expectPopIn(const PopIn& p) {
    EXPECT_LE(p.First, 0.7f);         // small from the first frame on
    EXPECT_GT(p.Peak, 1.02f);         // overshoots...
    EXPECT_FLOAT_EQ(p.Settled, 1.0f); // ...and settles within 0.4 s
}

TEST(EndWindows, PopInAndTakeClicksFromTheFirstFrameOfThePopIn) {
    struct Case {
        const char* Window;
        int Beat; // frames the panel waits before it pops in
    };
    for (const Case& c : {Case{"FailUI", 0}, Case{"FinishUI", kFinishBeat}}) {
        const char* window = c.Window;
        SCOPED_TRACE(window);
        LogCapture log;
        SceneRunner run;
        UIManager::Instance().Open(window);
        run.Frames(1 + c.Beat);
        Node& panel = inWindow(window, "Panel");
        EXPECT_LE(scaleOf(panel), 0.7f);
        const Rect button = inWindow(window, "Panel/RestartBtn").AsUI()->ScreenRect();
        Input::Current().FeedPointer(true, {button.x + button.width / 2, button.y + button.height / 2});
        run.Frames(1);
        Input::Current().FeedPointer(false, {button.x + button.width / 2, button.y + button.height / 2});
        run.Frames(1);
        EXPECT_FALSE(UIManager::Instance().IsUIOpened(window)) << "the small panel's button was pressed";
        UIManager::Instance().Open(window);
        run.Frames(1 + c.Beat);
        expectPopIn(watchPopIn(run, inWindow(window, "Panel")));
    }
}

TEST(EndWindows, TheSettingsPopInLikeTheOthers) {
    LogCapture log;
    SceneRunner run;
    UIManager::Instance().Open("SettingsUI");
    run.Frames(1);
    expectPopIn(watchPopIn(run, inWindow("SettingsUI", "Panel")));
}

TEST(EndWindows, ALevelShowsItsBadgeAndSlidingHandsThenTheWinPopsInWithItsStars) {
    LogCapture log;
    SceneRunner run;
    Scene& scene = run.scene();
    ASSERT_TRUE(StartGameScene(scene, 3));
    Autopilot pilot(2);
    const auto step = [&] {
        const Autopilot::Pointer p = pilot.Step();
        Input::Current().FeedPointer(p.Held, p.Position);
        run.Frames(1);
    };
    const auto until = [&](auto done) {
        for (int i = 0; i < kFramesPerLevel && !done(); ++i)
            step();
        return done();
    };
    ASSERT_TRUE(until([] { return UIManager::Instance().IsUIOpened("GameUI"); }));

    // Waiting for the first touch: the badge, the hint popping in, the hands sliding about their rest.
    Node& plate = inWindow("GameUI", "Level/Plate");
    Node& hint = inWindow("GameUI", "Hand1/Hint");
    Node& hand = *inWindow("GameUI", "Hand1").Find("Hand");
    EXPECT_LE(scaleOf(hint), 0.7f);
    float left = 1e9f, right = -1e9f;
    for (int i = 0; i < 90; ++i) { // the player has not touched yet
        run.Frames(1);
        left = std::min(left, hand.AsUI()->AnchoredPosition.x);
        right = std::max(right, hand.AsUI()->AnchoredPosition.x);
        EXPECT_EQ(hand.AsUI()->AnchoredPosition.y, 0) << "only the steering axis moves";
    }
    EXPECT_TRUE(plate.Owner().ActiveSelf());
    EXPECT_EQ(textOf(*plate.Find("Text")), "LEVEL 3");
    EXPECT_FLOAT_EQ(scaleOf(hint), 1.0f);
    EXPECT_LT(left, -110 - 20.0f);
    EXPECT_GT(right, -110 + 20.0f);
    ASSERT_TRUE(until([] { return Controller::Instance->IsMoving(); }));
    step();
    EXPECT_FALSE(plate.Owner().ActiveSelf()) << "the badge goes with the first touch";

    // The win.
    ASSERT_TRUE(until([] { return UIManager::Instance().IsUIOpened("FinishUI"); }));
    const auto& finish = *dynamic_cast<FinishUI*>(UIManager::Instance().GetUI("FinishUI"));
    // A beat in which the boss's fall shows: no panel yet, the shade coming up, no stars in flight.
    for (int i = 0; i < kFinishBeat; ++i) {
        EXPECT_EQ(scaleOf(inWindow("FinishUI", "Panel")), 0) << "frame " << i << " of the beat";
        for (const Node* star : inWindow("FinishUI", "StarBurst").Children())
            EXPECT_FALSE(star->Owner().ActiveSelf()) << "a star flies before its counter shows";
        run.Frames(1);
    }
    EXPECT_GT(inWindow("FinishUI", "Shade").GetComponent<Image>()->Color.a, 0.4f);
    expectPopIn(watchPopIn(run, inWindow("FinishUI", "Panel")));
    EXPECT_EQ(textOf(inWindow("FinishUI", "Panel/Level/Text")), "LEVEL 3");
    run.Frames(60);
    EXPECT_EQ(finish.Stars(), finish.StarBurstSize);
    EXPECT_EQ(textOf(inWindow("FinishUI", "Panel/Stars/Count")), std::to_string(finish.StarBurstSize));
    EXPECT_FALSE(inWindow("FinishUI", "StarBurst").Owner().ActiveSelf())
        << "the group is off after its last star";

    // No thanks: the next level's hint is shown at once, without a second pop-in.
    ASSERT_TRUE(until([] { return !UIManager::Instance().IsUIOpened("FinishUI"); }));
    ASSERT_TRUE(until([&] { return hint.Owner().ActiveInHierarchy(); }));
    EXPECT_FLOAT_EQ(scaleOf(hint), 1.0f);
    step();
    EXPECT_FLOAT_EQ(scaleOf(hint), 1.0f);
    EXPECT_EQ(textOf(*plate.Find("Text")), "LEVEL 4");
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>());
}

} // namespace
