// Every shipped window, settled on phone screens and held sideways: what it shows (buttons, toggles, sliders,
// texts and badges) lies inside the screen and nothing of it covers anything else. It walks whatever each
// window holds, so a control added to a window is checked as it comes.

#include "engine/core/Log.h"
#include "engine/core/UINode.h"
#include "framework/UIManager.h"
#include "tests/common/SceneRunner.h"
#include "tests/common/ScreenLayout.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class WindowLayout : public ::testing::TestWithParam<Vec2> {};

} // namespace

TEST_P(WindowLayout, EveryWindowsControlsAreOnTheScreenAndApart) {
    const Vec2 screen = GetParam();
    for (const char* window : {"GameUI", "FailUI", "FinishUI", "SettingsUI"}) {
        SCOPED_TRACE(window);
        LogCapture quiet;
        SceneRunner run;
        run.scene().SetScreenSize(screen);
        UIManager::Instance().Open(window);
        run.Frames(90); // every pop-in has settled
        const Node* root = UIManager::Instance().GetUITrans(window);
        ASSERT_NE(root, nullptr);
        const std::vector<screen_layout::Shown> shown = screen_layout::Collect(*root);
        EXPECT_FALSE(shown.empty());
        for (const screen_layout::Shown& s : shown) {
            const Rect& r = s.Box;
            EXPECT_TRUE(screen_layout::Inside(r, {0, 0, screen.x, screen.y}))
                << s.Where->PathFrom(*root)
                << fmt::format(" at x {:.0f}..{:.0f}, y {:.0f}..{:.0f}", r.x, r.x + r.width, r.y,
                               r.y + r.height);
        }
        EXPECT_EQ(screen_layout::Overlaps(shown, *root), std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneScreens, WindowLayout,
                         ::testing::Values(Vec2{540, 960}, Vec2{540, 1260}, Vec2{1280, 720}),
                         [](const ::testing::TestParamInfo<Vec2>& param) {
                             return fmt::format("{}x{}", param.param.x, param.param.y);
                         });
