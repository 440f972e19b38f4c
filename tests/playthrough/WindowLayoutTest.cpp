// Every shipped window, settled on phone screens and held sideways: what it shows (buttons, toggles, sliders,
// texts and badges) lies inside the screen and nothing of it covers anything else. It walks whatever each
// window holds, so a control added to a window is checked as it comes.

#include "engine/core/Log.h"
#include "engine/core/UINode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/UIManager.h"
#include "tests/common/SceneRunner.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Shown {
    const Node* Where;
    Rect Box;
};

bool Shows(const Node& node) {
    if (const Text* text = node.GetComponent<Text>()) return text->Color.a > 0 && !text->GetText().empty();
    if (node.GetComponent<Button>() || node.GetComponent<Toggle>() || node.GetComponent<Slider>())
        return true;
    // A badge: a picture holding a text of its own.
    if (!node.GetComponent<Image>()) return false;
    for (const Node* child : node.Children())
        if (child->GetComponent<Text>() && child->Owner().ActiveSelf()) return true;
    return false;
}

void Collect(const Node& node, std::vector<Shown>& out) {
    if (!node.Owner().ActiveInHierarchy() || node.LocalScale().x == 0) return;
    if (const UINode* ui = node.AsUI(); ui && Shows(node)) out.push_back({&node, ui->ScreenRect()});
    for (const Node* child : node.Children())
        Collect(*child, out);
}

bool Within(const Node& node, const Node& ancestor) {
    for (const Node* n = &node; n; n = n->Parent())
        if (n == &ancestor) return true;
    return false;
}

bool Meet(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string Path(const Node& node, const Node& root) {
    std::string path = node.Name();
    for (const Node* n = node.Parent(); n && n != &root; n = n->Parent())
        path = n->Name() + "/" + path;
    return path;
}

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
        std::vector<Shown> shown;
        Collect(*root, shown);
        EXPECT_FALSE(shown.empty());
        for (size_t i = 0; i < shown.size(); ++i) {
            const Rect& r = shown[i].Box;
            EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= screen.x + 0.5f &&
                        r.y + r.height <= screen.y + 0.5f)
                << Path(*shown[i].Where, *root)
                << fmt::format(" at x {:.0f}..{:.0f}, y {:.0f}..{:.0f}", r.x, r.x + r.width, r.y,
                               r.y + r.height);
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const Shown& a = shown[i];
                const Shown& b = shown[j];
                if (Within(*a.Where, *b.Where) || Within(*b.Where, *a.Where))
                    continue; // a label on its button
                EXPECT_FALSE(Meet(a.Box, b.Box)) << Path(*a.Where, *root) << " and " << Path(*b.Where, *root);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneScreens, WindowLayout,
                         ::testing::Values(Vec2{540, 960}, Vec2{540, 1260}, Vec2{1280, 720}),
                         [](const ::testing::TestParamInfo<Vec2>& param) {
                             return fmt::format("{}x{}", param.param.x, param.param.y);
                         });
