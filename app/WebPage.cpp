#include "app/WebPage.h"

#include "framework/UIManager.h"
#include "game/flow/Controller.h"
#include "game/flow/GameManager.h"

#include <emscripten.h>

namespace {

// The page's side, in its own script (JavaScript, which the formatter would take for C++).
// clang-format off
EM_JS(void, showOnPage, (const char* text), {
    if (typeof window === "object" && window.gamePage) window.gamePage.showError(UTF8ToString(text));
});

EM_JS(void, publishStatus, (double frame, int level, int state, int squad, int opened), {
    if (typeof window !== "object") return;
    window.gameStatus = Object.freeze({
        frame: frame,
        level: level,
        state: ["waiting", "running", "boss", "ended"][state],
        squad: squad,
        window: ["", "FinishUI", "FailUI"][opened]
    });
});
// clang-format on

} // namespace

void ShowPageError(const std::string& text) {
    showOnPage(text.c_str());
}

void WebStatus::OnFrameEnd(App& app) {
    const GameManager* manager = GameManager::Instance.Get();
    const Controller* level = Controller::Instance.Get();
    const UIManager& ui = UIManager::Instance();
    const int window = ui.IsUIOpened("FinishUI") ? 1 : ui.IsUIOpened("FailUI") ? 2 : 0;
    const int state = window ? 3 : level && level->InBossStage() ? 2 : level && level->IsMoving() ? 1 : 0;
    // Numbers, not a script to parse: this runs after every frame.
    publishStatus(static_cast<double>(app.Frame()), manager ? manager->CurLevel : 0, state,
                  level ? static_cast<int>(level->Players.size()) : 0, window);
}
