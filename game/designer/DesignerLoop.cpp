/*
 * Turns the app's callbacks into the designer's tools: saved assets are taken into the running
 * game, and keys steer the level, the frame loop and the figures. The start creates the overlay,
 * then the watcher and reloader when they are wanted; each frame's start polls for changes and its
 * end writes the figures. Level restarts and window reopenings are handed to the scheduler. A
 * scene reload takes two frames: takeChanges destroys the old objects and leaves the level in
 * mSceneLevel, and reloadScene builds the new ones at the next frame's start.
 */
#include "game/designer/DesignerLoop.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/AssetWatcher.h"
#include "engine/render/SceneRenderer.h"
#include "framework/CoroutineTool.h"
#include "framework/UIManager.h"
#include "game/flow/Controller.h"
#include "game/flow/GameManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <functional>

namespace {

double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& s : items)
        out += (out.empty() ? "" : ", ") + s;
    return out;
}

/// Runs `act` at the scheduler's coming pass, inside a frame, as a button's click would: what it destroys
/// goes at that frame's end, before anything it makes starts. (Made before a frame, a new level would start
/// beside the old one, and find its nodes by name in the wrong one.)
void inFrame(std::function<void()> act) {
    CoroutineTool::Instance().CallMethodAfterSeconds([act = std::move(act)](const Any&) { act(); }, {}, 0.0f);
}

/// `act` on the manager at the scheduler's coming pass, if there is one then.
void onManager(std::function<void(GameManager&)> act) {
    inFrame([act = std::move(act)] {
        if (GameManager* manager = GameManager::Instance.Get()) act(*manager);
    });
}

} // namespace

const DesignerLoop::Key DesignerLoop::kKeys[6] = {
    {'r', "R", "restart the level"},
    {'n', "N", "next level"},
    {'b', "B", "previous level (from level 1 to the last)"},
    {'p', "P", "pause or resume the frame loop"},
    {'s', "S", "while paused, run one frame"},
    {'i', "I", "show or hide frame time, draw calls, triangles and the squad's size"},
};

std::string DesignerLoop::KeysHelp() {
    std::string out;
    for (const Key& k : kKeys)
        out += fmt::format("  {}  {}\n", k.Name, k.Does);
    return out;
}

// The constructor and destructor are defined here because the header only declares AssetWatcher,
// and the unique_ptr that holds it needs the complete type to destroy it.
DesignerLoop::DesignerLoop() = default;
DesignerLoop::~DesignerLoop() = default;

void DesignerLoop::OnStart(App& app) {
    mKeys = !app.Headless();
    mScenePath = app.Session().Options().ScenePath;
    // Made before the early return below: a headless run without a watcher still has an overlay
    // for OnFrameEnd and Problems to use.
    mOverlay.emplace(app.GetScene());
    if (app.Headless() && !app.Session().Options().Watch) return;
    ResourceStore& store = app.GetScene().Service<ResourceStore>();
    mWatcher = std::make_unique<AssetWatcher>(store.Root());
    mReloader.emplace(store);
    Log::Info(fmt::format("watch: {} under {}", mWatcher->UsesInotify() ? "inotify" : "a poll",
                          store.Root().string()));
}

// A scene torn down in the last frame is built before new changes are taken, so takeChanges can
// find the new manager. The clock is read after both, so reload time counts in the interval that
// ends here; at the first frame mLastFrame is still -1 and mFrameMs stays 0.
void DesignerLoop::OnFrameBegin(App& app) {
    if (mSceneLevel > 0) reloadScene(app);
    if (mWatcher) takeChanges(app);
    const double now = steadySeconds();
    if (mLastFrame >= 0) mFrameMs = (now - mLastFrame) * 1000.0;
    mLastFrame = now;
}

void DesignerLoop::takeChanges(App& app) {
    const std::vector<std::string> changed = mWatcher->Poll();
    if (changed.empty()) return;
    // The report is compared before and after, so a save that leaves the same problems standing is
    // not logged again.
    const std::string before = mReloader->Problems();
    const AssetReloader::Outcome done = mReloader->Apply(changed);
    if (!done.Reloaded.empty()) Log::Info("watch: reloaded " + joined(done.Reloaded));
    const std::string problems = mReloader->Problems();
    if (problems != before) {
        if (!done.Rejected.empty()) {
            Log::Error("watch: not reloaded, for the problems of " + joined(done.Rejected) +
                       " (fix them and save):");
            // For "ab\ncd" the first pass ends at 2 and logs ab; the second starts at 3, finds no
            // newline and ends at the size, 5. Without the min, end would be npos, and end + 1
            // would wrap to 0 and start the text over.
            for (size_t at = 0, end = 0; at < problems.size(); at = end + 1) {
                end = std::min(problems.find('\n', at), problems.size());
                Log::Error(problems.substr(at, end - at));
            }
        } else if (problems.empty())
            Log::Info("watch: every problem is fixed");
        mOverlay->SetProblems(problems);
    }

    GameManager* manager = GameManager::Instance.Get();
    const auto reloaded = [&](const std::string& path) {
        return std::find(done.Templates.begin(), done.Templates.end(), path) != done.Templates.end();
    };
    if (manager && reloaded(mScenePath)) {
        // The scene goes as a whole and comes back at the next frame, on the level being played; the
        // windows, under the UI root, stay.
        mSceneLevel = manager->CurLevel;
        if (Controller* c = Controller::Instance.Get()) app.GetScene().Destroy(c->GetSceneObject());
        app.GetScene().Destroy(manager->GetSceneObject());
        Log::Info("watch: the scene " + mScenePath + " is loaded again");
        return;
    }
    if (manager && reloaded(std::string(GameManager::kLevelPath) + std::to_string(manager->CurLevel))) {
        Log::Info(fmt::format("watch: level {} restarts", manager->CurLevel));
        onManager([](GameManager& m) { m.Restart(); });
    }
    UIManager& ui = UIManager::Instance();
    for (const std::string& path : done.Templates) {
        if (!path.starts_with(ui.UIPath)) continue;
        std::string name = path.substr(ui.UIPath.size());
        if (!ui.IsUIOpened(name)) continue;
        Log::Info("watch: window " + name + " opens again");
        inFrame([name = std::move(name)] {
            UIManager& windows = UIManager::Instance();
            // Checked again because the window may have closed between the queueing and this call;
            // without it a closed window would pop up.
            if (!windows.IsUIOpened(name)) return;
            windows.Close(name);
            windows.Open(name);
        });
    }
}

// Clearing mSceneLevel before the load means a scene that fails to load is reported once, not at
// each frame. The level is capped by the new manager's own MaxLevel: 5 becomes 3 when the reloaded
// scene allows 3.
void DesignerLoop::reloadScene(App& app) {
    const int level = mSceneLevel;
    mSceneLevel = 0;
    LoadResult<ObjectTemplate> scene =
        app.GetScene().Service<ResourceStore>().TryLoad<ObjectTemplate>(mScenePath);
    if (!scene) {
        Log::Error("watch: the scene " + mScenePath + " cannot be loaded: " + ToString(scene.Problems));
        return;
    }
    scene.Asset->Instantiate(app.GetScene());
    // The new manager starts its level before its first frame: the one that was being played.
    if (GameManager* manager = GameManager::Instance.Get())
        manager->CurLevel = std::min(level, manager->MaxLevel);
}

void DesignerLoop::OnFrameEnd(App& app) {
    if (!mFigures) return;
    const RenderStats stats = app.GetScene().Service<SceneRenderer>().Backend().Stats();
    const Controller* c = Controller::Instance.Get();
    mOverlay->SetFigures(fmt::format("frame {:.1f} ms   draw calls {}   triangles {}   squad {}", mFrameMs,
                                     stats.DrawCalls, stats.Triangles, c ? c->Players.size() : 0));
}

void DesignerLoop::OnKey(App& app, int key) {
    if (!mKeys) return;
    switch (key) {
    case 'r':
        onManager([](GameManager& m) { m.Restart(); });
        break;
    case 'n':
        onManager([](GameManager& m) { m.NextLevel(); });
        break;
    case 'b':
        // Wraps at the bottom: with a MaxLevel of 5, level 3 goes to 2 and level 1 goes to 5.
        onManager([](GameManager& m) { m.LoadLevel(m.CurLevel > 1 ? m.CurLevel - 1 : m.MaxLevel); });
        break;
    case 'p':
        app.SetHeld(!app.Held());
        break;
    case 's':
        if (app.Held()) app.StepOnce();
        break;
    case 'i':
        mFigures = !mFigures;
        // OnFrameEnd stops writing once mFigures is false, so the last figures have to be cleared
        // here or they would stay on the screen.
        if (!mFigures) mOverlay->SetFigures({});
        break;
    default:
        break;
    }
}

std::string DesignerLoop::Problems() const {
    return mOverlay ? mOverlay->Problems() : std::string();
}
