/*
 * Links the game with the web page in both directions. QueryArguments turns the query string into
 * command-line style arguments, which main passes on to the option parser; WebStatus builds a JSON
 * object from the game's state after each frame and hands it to the page by running a script.
 */
#include "app/WebPage.h"

#include "framework/UIManager.h"
#include "game/flow/Controller.h"
#include "game/flow/GameManager.h"

#include <fmt/format.h>

#include <emscripten.h>

#include <array>

std::vector<std::string> QueryArguments(std::string_view query, std::vector<std::string>& ignored) {
    constexpr std::array<std::string_view, 5> kValues{"seed", "level", "levels", "fps", "frames"};
    constexpr std::array<std::string_view, 3> kFlags{"autopilot", "headless", "hashes"};
    auto among = [](const auto& names, std::string_view key) {
        for (const std::string_view n : names)
            if (n == key) return true;
        return false;
    };
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    std::vector<std::string> args;
    while (!query.empty()) {
        const size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        // Without another '&' the rest becomes empty, which ends the loop after this pair.
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        if (pair.empty()) continue;
        const size_t eq = pair.find('=');
        const std::string_view key = pair.substr(0, eq);
        const std::string_view value =
            eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1);
        if (among(kValues, key)) {
            args.push_back(fmt::format("--{}", key));
            // Passed on as written, with no percent-decoding; "seed" without '=' gives "--seed"
            // followed by an empty argument.
            args.emplace_back(value);
        } else if (among(kFlags, key)) {
            // Only the exact value "0" switches a flag off: "autopilot", "autopilot=1" and
            // "autopilot=false" all add it.
            if (value != "0") args.push_back(fmt::format("--{}", key));
        } else {
            ignored.emplace_back(pair);
        }
    }
    return args;
}

void WebStatus::OnFrameEnd(App& app) {
    const GameManager* manager = GameManager::Instance.Get();
    const Controller* level = Controller::Instance.Get();
    const UIManager& ui = UIManager::Instance();
    const char* window = ui.IsUIOpened("FinishUI") ? "FinishUI" : ui.IsUIOpened("FailUI") ? "FailUI" : "";
    // The first match wins: an open end window outranks the boss stage, and that outranks moving.
    // With no level the state is "waiting", or "ended" if such a window is open.
    const char* state = *window                         ? "ended"
                        : level && level->InBossStage() ? "boss"
                        : level && level->IsMoving()    ? "running"
                                                        : "waiting";
    // Doubled braces are fmt's escape for single ones. The two strings go in without JSON
    // escaping, which works because both come from the fixed literals above.
    const std::string status = fmt::format(
        R"({{"frame": {}, "level": {}, "state": "{}", "squad": {}, "window": "{}"}})", app.Frame(),
        manager ? manager->CurLevel : 0, state, level ? level->Players.size() : 0, window);
    // A new frozen object replaces the old one each frame, so a script must read window.gameStatus
    // again to see changes.
    emscripten_run_script(
        ("if (typeof window === 'object') window.gameStatus = Object.freeze(" + status + ");").c_str());
}
