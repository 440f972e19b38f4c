#pragma once
// The page around the game in a browser: its errors on the page, and a read-only status object on the page
// (window.gameStatus) that the page's script and the browser tests read.

#include "engine/platform/App.h"

#include <array>
#include <string>

/// Puts `text` on the page in place of the game, which does not start.
void ShowPageError(const std::string& text);

/// After every frame: the frame, the level, its state ("waiting", "running", "boss", "ended"), the squad's
/// size and the window open at the end of a level ("FinishUI", "FailUI" or "").
class WebStatus : public AppObserver {
public:
    WebStatus();
    void OnFrameEnd(App& app) override;

private:
    /// Frame, level, state, squad and window, as the page reads them; the frame is -1 before the first.
    std::array<double, 5> mStatus{-1, 0, 0, 0, 0};
};
