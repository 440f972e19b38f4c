#pragma once
// The page around the game in a browser: the query string of its address as options, and a read-only status
// object on the page (window.gameStatus) that the page's script and the browser tests read.

#include "engine/platform/App.h"

#include <string>
#include <string_view>
#include <vector>

/// "?seed=3&level=2&autopilot=1" -> "--seed", "3", "--level", "2", "--autopilot". Only the options that make
/// sense in a page are taken; another key is reported in `ignored` and left out.
[[nodiscard]] std::vector<std::string> QueryArguments(std::string_view query,
                                                      std::vector<std::string>& ignored);

/// After every frame: the frame, the level, its state ("waiting", "running", "boss", "ended"), the squad's
/// size and the window open at the end of a level ("FinishUI", "FailUI" or "").
class WebStatus : public AppObserver {
public:
    void OnFrameEnd(App& app) override;
};
