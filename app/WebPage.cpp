#include "app/WebPage.h"

#include "engine/core/UINode.h"
#include "engine/ui/Button.h"
#include "framework/UIManager.h"
#include "game/flow/Controller.h"
#include "game/flow/GameManager.h"

#include <emscripten.h>
#include <fmt/format.h>

#include <string>

namespace {

// The page's side, in its own script (JavaScript, which the formatter would take for C++).
// clang-format off
EM_JS(void, showOnPage, (const char* text), {
    if (typeof window === "object" && window.gamePage) window.gamePage.showError(UTF8ToString(text));
});

/// window.gameStatus reads the status where the game keeps it, when asked: building an object after every
/// frame cost the page more than the reading ever does. Null before the first frame.
EM_JS(void, shareStatus, (const double* status), {
    if (typeof window !== "object") return;
    Object.defineProperty(window, "gameStatus", {
        configurable: true,
        get: function() {
            var at = status >> 3;
            if (HEAPF64[at] < 0) return null;
            return Object.freeze({
                frame: HEAPF64[at],
                level: HEAPF64[at + 1],
                state: ["waiting", "running", "boss", "ended"][HEAPF64[at + 2]],
                squad: HEAPF64[at + 3],
                window: ["", "FinishUI", "FailUI"][HEAPF64[at + 4]]
            });
        }
    });
});
/// Where the UI lies, for the browser test: what the page can only see as pixels.
EM_JS(void, publishLayout, (const char* json), {
    if (typeof window === "object") window.gameLayout = Object.freeze(JSON.parse(UTF8ToString(json)));
});
// clang-format on

std::string rectText(const Rect& r) {
    return fmt::format("[{:.1f}, {:.1f}, {:.1f}, {:.1f}]", r.x, r.y, r.width, r.height);
}

/// The rectangles of the active buttons under `node`, as JSON array items.
void collectButtons(const Node& node, std::string& out) {
    if (!node.Owner().ActiveInHierarchy()) return;
    if (node.GetComponent<Button>() && node.AsUI())
        out += (out.empty() ? "" : ", ") + rectText(node.AsUI()->ScreenRect());
    for (const Node* child : node.Children())
        collectButtons(*child, out);
}

/// {"screen": [w, h], "safe": [left, right, bottom, top], "progress": [x, y, w, h], "buttons": [...]}
std::string layoutJson(App& app) {
    Scene& scene = app.GetScene();
    const UIManager& ui = UIManager::Instance();
    const ScreenInsets in = scene.SafeInsets();
    std::string progress = "null", buttons;
    if (Node* game = ui.IsUIOpened("GameUI") ? ui.GetUITrans("GameUI") : nullptr)
        if (const Node* bar = game->Find("Progress"); bar && bar->AsUI())
            progress = rectText(bar->AsUI()->ScreenRect());
    for (const char* window : {"FinishUI", "FailUI", "SettingsUI"})
        if (ui.IsUIOpened(window))
            if (const Node* root = ui.GetUITrans(window)) collectButtons(*root, buttons);
    return fmt::format(R"({{"screen": [{}, {}], "safe": [{}, {}, {}, {}], "progress": {}, "buttons": [{}]}})",
                       scene.ScreenSize().x, scene.ScreenSize().y, in.Left, in.Right, in.Bottom, in.Top,
                       progress, buttons);
}

} // namespace

void ShowPageError(const std::string& text) {
    showOnPage(text.c_str());
}

WebStatus::WebStatus() {
    shareStatus(mStatus.data());
}

void WebStatus::OnFrameEnd(App& app) {
    const GameManager* manager = GameManager::Instance.Get();
    const Controller* level = Controller::Instance.Get();
    const UIManager& ui = UIManager::Instance();
    const int window = ui.IsUIOpened("FinishUI") ? 1 : ui.IsUIOpened("FailUI") ? 2 : 0;
    const int state = window ? 3 : level && level->InBossStage() ? 2 : level && level->IsMoving() ? 1 : 0;
    mStatus = {static_cast<double>(app.Frame()), static_cast<double>(manager ? manager->CurLevel : 0),
               static_cast<double>(state), static_cast<double>(level ? level->Players.size() : 0),
               static_cast<double>(window)};
    if (!app.Headless()) publishLayout(layoutJson(app).c_str());
}
