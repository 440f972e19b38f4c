// The game executable: the command line, then the app loop until the run ends.

#include "autoplay/Registration.h"
#include "autoplay/Autopilot.h"
#include "autoplay/LevelRecorder.h"
#include "engine/core/Log.h"
#include "engine/core/RegistrationError.h"
#include "engine/platform/App.h"
#include "engine/platform/AssetsLocation.h"
#include "game/flow/GameManager.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

namespace {

constexpr const char* kGameScene = "Scenes/Game";

/// The executable lives in <prefix>/bin of an install, and next to a link to the assets in a build tree.
constexpr std::string_view kInstalledAssets = "../share/stick_squad/assets";
constexpr std::string_view kBuildTreeAssets = "assets";

// The layers above the platform plug their services in here: scene templates, asset validation, the renderer.
AppHooks makeHooks() {
    return {};
}

/// The game's side of a run: the start level and, with no player at hand, the autopilot; every level ends
/// with its line, and the run with the number of levels asked for.
class GameDriver : public AppObserver {
public:
    void OnStart(App& app) override {
        const AppOptions& options = app.Session().Options();
        GameManager* manager = GameManager::Instance.Get();
        if (!manager) return; // another scene: nothing of ours to drive
        if (options.Level) manager->CurLevel = *options.Level;
        std::optional<int> levels = options.Levels;
        const bool autopilot = app.Headless() && options.InputPath.empty();
        if (!levels && app.Headless()) levels = manager->MaxLevel;
        mLevels = levels.value_or(0);
        if (autopilot)
            mPilot = std::make_unique<Autopilot>(
                mLevels, [](const LevelRecorder::Report& r) { Log::Info(LevelRecorder::Format(r)); });
    }

    void OnFrameBegin(App& app) override {
        if (const GameManager* manager = GameManager::Instance.Get(); manager && manager->HasStopped()) {
            app.Session().RequestQuit(1);
            return;
        }
        if (mPilot) {
            const Autopilot::Pointer p = mPilot->Step();
            app.FeedPointer(p.Held, p.Position);
            if (mPilot->Done()) app.Session().RequestQuit(0);
            return;
        }
        if (std::optional<LevelRecorder::Report> report = mRecorder.Watch()) {
            Log::Info(LevelRecorder::Format(*report));
            if (mLevels > 0 && ++mPlayed >= mLevels) app.Session().RequestQuit(0);
        }
    }

private:
    std::unique_ptr<Autopilot> mPilot;
    LevelRecorder mRecorder;
    int mLevels = 0; // 0: no end
    int mPlayed = 0;
};

} // namespace

int main(int argc, char** argv) {
    try {
        RegisterLayers();
    } catch (const RegistrationError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }

    AppOptionsResult parsed = ParseAppOptions(argc, argv);
    if (!parsed.Options) {
        std::fprintf(parsed.ExitCode ? stderr : stdout, "%s\n", parsed.Message.c_str());
        return parsed.ExitCode;
    }
    AppOptions options = std::move(*parsed.Options);
    options.AssetsDir = FindAssetsRoot(options.AssetsDir, {kInstalledAssets, kBuildTreeAssets}).string();
    if (options.ScenePath.empty()) options.ScenePath = kGameScene;
    App app(std::move(options), makeHooks());
    app.AddObserver(std::make_unique<GameDriver>());
    return app.Run();
}
