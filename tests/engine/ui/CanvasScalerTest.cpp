// The UI root scales with the screen from 540 x 960: windows cover the same part of every screen, and their
// texts are baked at the size they show.

#include "engine/ui/CanvasScaler.h"

#include "engine/core/Log.h"
#include "engine/core/UINode.h"
#include "engine/ui/Text.h"
#include "framework/UIManager.h"
#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

// The factors fit the smaller of width / 540 and height / 960. For 1280 x 720 that is 0.75 rather
// than 2.37, so nothing grows past the shorter side. A screen of no size gives 1, not 0, which
// would collapse the UI.
TEST(CanvasScaler, MatchesTheWidthOnNarrowerScreensAndTheHeightOnWiderOnes) {
    struct Case {
        Vec2 Screen;
        float Factor;
    };
    const Case cases[] = {
        {{540, 960}, 1.0f},
        {{1080, 1920}, 2.0f},
        {{540, 1260}, 1.0f}, // 9:21 keeps the width
        {{720, 1280}, 1.3333334f},
        {{1280, 720}, 0.75f}, // landscape keeps the height
        {{0, 0}, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CanvasScaler::FactorFor(c.Screen, {540, 960}), c.Factor)
            << c.Screen.x << "x" << c.Screen.y;
}

TEST(CanvasScaler, TheFailWindowsPanelCoversTheSamePartOfTheScreenAtEverySize) {
    struct Seen {
        float PanelPart = 0; // of the screen width
        float ButtonPart = 0;
        int TitlePixels = 0;
        float TitleHeight = 0; // UI units
    };
    // Builds a fresh scene for one screen size and returns plain numbers, so nothing in the result
    // refers to the window after the scene is gone.
    auto open = [](Vec2 screen) {
        // Declared before the runner and so destroyed after it, which keeps the log captured
        // during the scene's teardown too.
        LogCapture quiet;
        SceneRunner run;
        run.scene().SetScreenSize(screen);
        UIManager::Instance().Open("FailUI", {});
        run.Frames(60); // past the panel's pop-in
        Node& window = UIManager::Instance().GetUI("FailUI")->GetNode();
        Seen seen;
        seen.PanelPart = window.Find("Panel")->AsUI()->ScreenRect().width / screen.x;
        seen.ButtonPart = window.Find("Panel/RestartBtn")->AsUI()->ScreenRect().width / screen.x;
        const Text& title = *window.Find("Panel/Title")->GetComponent<Text>();
        seen.TitlePixels = title.PixelSize();
        seen.TitleHeight = title.PreferredHeight();
        return seen;
    };
    const Seen small = open({540, 960});
    const Seen large = open({1080, 1920});
    // Expressed as a share of the width, 420 / 540 is about 0.78 on both screens; in pixels the
    // panel doubles.
    EXPECT_NEAR(small.PanelPart, 420.0f / 540.0f, 1e-5f) << "laid out for 540 wide";
    EXPECT_NEAR(large.PanelPart, small.PanelPart, 1e-5f);
    EXPECT_NEAR(large.ButtonPart, small.ButtonPart, 1e-5f);
    EXPECT_EQ(large.TitlePixels, 2 * small.TitlePixels) << "glyphs baked at the size they show";
    EXPECT_NEAR(large.TitleHeight, small.TitleHeight, 1.0f) << "measured in UI units at both sizes";
}

TEST(CanvasScaler, KeepsTheWindowsInsideTheScreensSafeAreaAndIgnoresInsetsThatLeaveNoScreen) {
    struct Case {
        // In the order left, right, bottom, top. With 102 and 141 the root starts at y 102 and is
        // 2532 - 102 - 141 = 2289 high; with 60 and 90 it starts at x 60 and is 1170 - 150 = 1020
        // wide. The 3000 exceeds the screen's height, so that whole set is ignored, the -5
        // included.
        ScreenInsets Insets;
        bool SafeArea;
        Rect Root; // the UI root's rectangle
        const char* What;
    };
    const Case cases[] = {
        {{}, true, {0, 0, 1170, 2532}, "no insets: the whole screen"},
        {{0, 0, 102, 141}, true, {0, 102, 1170, 2289}, "a notch and a home bar"},
        {{60, 90, 0, 0}, true, {60, 0, 1020, 2532}, "sides: the factor follows the narrower width"},
        {{-5, 0, 0, 3000}, true, {0, 0, 1170, 2532}, "insets that leave no screen are no phone's"},
        {{0, 0, 102, 141}, false, {0, 0, 1170, 2532}, "a canvas that asks for the whole screen"},
    };
    for (const Case& c : cases) {
        LogCapture quiet;
        SceneRunner run;
        run.scene().SetScreenSize({1170, 2532});
        UINode& root = *UIManager::Instance().UIRoot()->AsUI();
        root.GetComponent<CanvasScaler>()->SafeArea = c.SafeArea; // as a template would set it
        run.scene().SetSafeInsets(c.Insets);
        UIManager::Instance().Open("FailUI", {});
        Node& window = UIManager::Instance().GetUI("FailUI")->GetNode();
        run.Frames(60);
        EXPECT_EQ(root.ScreenRect(), c.Root) << c.What;
        // The factor is taken from the area left over, not from the screen. For the side insets it
        // is 1020 / 540, about 1.89, where the full width would give 2.17.
        EXPECT_FLOAT_EQ(root.UnitScale, CanvasScaler::FactorFor({c.Root.width, c.Root.height}, {540, 960}))
            << c.What;
        // One button sits inside the panel and the other directly below the window, so both ways
        // of placing a control are tested against the root's edges.
        for (const char* button : {"Panel/RestartBtn", "SettingsBtn"}) {
            const Node* node = window.Find(button);
            ASSERT_NE(node, nullptr) << button;
            const Rect r = node->AsUI()->ScreenRect();
            EXPECT_TRUE(r.x >= c.Root.x && r.y >= c.Root.y && r.x + r.width <= c.Root.x + c.Root.width &&
                        r.y + r.height <= c.Root.y + c.Root.height)
                << c.What << ": " << button;
        }
    }
}
