#pragma once
// The designer's side of a run: assets watched and reloaded as they are saved, with their problems over the
// game, and keys that restart, change level, pause, step and show the frame's figures. Always on in a window
// (not in a page); headless with --watch.
//
// Keys: R restarts the level, N goes to the next, B back to the previous (from level 1 to the last), P
// pauses and resumes, S runs one frame while paused, I shows or hides the frame's figures.

#include "engine/platform/App.h"
#include "game/designer/AssetReloader.h"
#include "game/designer/DesignerOverlay.h"

#include <memory>
#include <optional>
#include <string>

class AssetWatcher;

class DesignerLoop : public AppObserver {
public:
    /// The keys, as AppObserver::OnKey gives them, and what --help and the README say of them.
    struct Key {
        int Code;
        const char* Name;
        const char* Does;
    };
    static const Key kKeys[6];
    /// "  R  restart the level\n  N  ...": one line a key.
    [[nodiscard]] static std::string KeysHelp();

    DesignerLoop();
    ~DesignerLoop() override;

    void OnStart(App& app) override;
    void OnFrameBegin(App& app) override;
    void OnFrameEnd(App& app) override;
    void OnKey(App& app, int key) override;

    /// What the overlay lists now; empty when every change took.
    [[nodiscard]] std::string Problems() const;

private:
    void takeChanges(App& app);
    void reloadScene(App& app);

    std::unique_ptr<AssetWatcher> mWatcher;
    std::optional<AssetReloader> mReloader;
    std::optional<DesignerOverlay> mOverlay;
    std::string mScenePath;
    int mSceneLevel = 0; // a scene being reloaded: the level to go on with; 0 when none is
    bool mKeys = false;
    bool mFigures = false;
    double mLastFrame = -1.0; // steady seconds at the last frame's start
    double mFrameMs = 0.0;
};
