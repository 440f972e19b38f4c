// The game executable: the command line, then the app loop until the run ends.

#include "autoplay/Autopilot.h"
#include "autoplay/LevelRecorder.h"
#include "autoplay/Registration.h"
#include "engine/core/Log.h"
#include "engine/core/RegistrationError.h"
#include "engine/platform/App.h"
#include "engine/platform/AssetsLocation.h"
#include "engine/platform/ProcessMemory.h"
#include "engine/render/SceneRenderer.h"
#include "game/designer/DesignerLoop.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelGuard.h"

#include <fmt/format.h>

#if defined(__EMSCRIPTEN__)
#include "app/WebPage.h"
#include "engine/platform/PageQuery.h"

#include <emscripten.h>
#endif

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

/// "memory: level 3 (14 played), rss 151.4 MB, peak 153.2 MB, scene objects 812, device meshes 40 textures 12
/// programs 9": what a soak run watches for growth. `when` says which point of the run it is.
std::string describeMemory(App& app, const std::string& when) {
    const std::optional<ProcessMemory> m = ProcessMemory::Read();
    const DeviceResourceCounts device = app.GetScene().Service<SceneRenderer>().Backend().LiveResources();
    constexpr double kMb = 1024.0 * 1024.0;
    return fmt::format("memory: {}, rss {:.1f} MB, peak {:.1f} MB, scene objects {}, device meshes "
                       "{} textures {} programs {}",
                       when, m ? m->Resident / kMb : 0.0, m ? m->Peak / kMb : 0.0,
                       app.GetScene().ObjectCount(), device.Meshes, device.Textures, device.Programs);
}

constexpr const char* kGameScene = "Scenes/Game";
constexpr const char* kGalleryScene = "Scenes/Gallery";
constexpr const char* kGalleryFlag = "--gallery";

/// The executable lives in <prefix>/bin of an install, and next to a link to the assets in a build tree.
constexpr std::string_view kInstalledAssets = "../share/stick_squad/assets";
constexpr std::string_view kBuildTreeAssets = "assets";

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
        const bool autopilot = (app.Headless() || options.Autopilot) && options.InputPath.empty();
        // A replay ends where its recording did.
        if (!levels && autopilot) levels = manager->MaxLevel;
        mLevels = levels.value_or(0);
        // The levels end the run, and the guard ends a level that does not end.
        app.Session().SetEndsOnItsOwn(mLevels > 0);
        mGuard.emplace(!app.Headless());
        mMemory = options.Memory;
        if (autopilot)
            mPilot = std::make_unique<Autopilot>(
                mLevels, [this, &app](const LevelRecorder::Report& r) { report(app, r); });
    }

    void OnFrameBegin(App& app) override {
        GameManager* manager = GameManager::Instance.Get();
        if (manager && manager->HasStopped()) {
            app.Session().RequestQuit(App::kRunError);
            return;
        }
        if (std::optional<std::string> problem = mGuard ? mGuard->Watch() : std::nullopt) {
            // Headless, the run ends; a player sees the error and goes on from level 1, unless it is level 1.
            if (app.Headless() || manager->CurLevel == 1) {
                app.ShowError(*problem);
                app.Session().RequestQuit(App::kRunError);
                return;
            }
            app.ShowError(*problem + "; going back to level 1");
            manager->LoadLevel(1);
        }
        if (mPilot) {
            const Autopilot::Pointer p = mPilot->Step();
            app.FeedPointer(p.Held, p.Position);
            if (mPilot->Done()) app.Session().RequestQuit(0);
            return;
        }
        if (std::optional<LevelRecorder::Report> r = mRecorder.Watch()) {
            report(app, *r);
            if (mLevels > 0 && mPlayed >= mLevels) app.Session().RequestQuit(0);
        }
    }

    void OnEnd(App& app) override {
        if (mMemory) Log::Info(describeMemory(app, "at the end"));
    }

private:
    void report(App& app, const LevelRecorder::Report& r) {
        Log::Info(LevelRecorder::Format(r));
        ++mPlayed;
        if (mMemory) Log::Info(describeMemory(app, fmt::format("level {} ({} played)", r.Level, mPlayed)));
    }

    std::unique_ptr<Autopilot> mPilot;
    LevelRecorder mRecorder;
    std::optional<LevelGuard> mGuard;
    int mLevels = 0; // 0: no end
    int mPlayed = 0;
    bool mMemory = false;
};

#if !defined(__EMSCRIPTEN__)
/// Counts the errors logged while it lives. The gallery's components report content errors and go on, as the
/// game's do; the game ends such a run with App::kRunError through its level guard, the gallery through this.
class ErrorCount : public LogSink {
public:
    ErrorCount() { Log::AddSink(*this); }
    ~ErrorCount() override { Log::RemoveSink(*this); }
    ErrorCount(const ErrorCount&) = delete;
    ErrorCount& operator=(const ErrorCount&) = delete;

    void Write(LogLevel level, std::string_view) override { mErrors += level == LogLevel::Error ? 1 : 0; }
    [[nodiscard]] int Errors() const noexcept { return mErrors; }

private:
    int mErrors = 0;
};

/// The gallery's exit code: an error logged during the run outweighs a clean end or the frame limit.
int galleryExitCode(int code, const ErrorCount& errors) {
    return errors.Errors() > 0 && (code == 0 || code == App::kStoppedByLimit) ? App::kRunError : code;
}
#endif

#if defined(__EMSCRIPTEN__)
std::string pageQuery() {
    const char* query =
        emscripten_run_script_string("typeof window === 'object' ? window.location.search : ''");
    return query ? query : "";
}
#endif

} // namespace

int main(int argc, char** argv) {
    try {
        RegisterLayers();
    } catch (const RegistrationError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }

#if defined(__EMSCRIPTEN__)
    PageQuery query = ParsePageQuery(pageQuery());
    if (!query.Error.empty()) {
        Log::Error(query.Error);
        ShowPageError(query.Error);
        return App::kMisuse;
    }
    for (const std::string& pair : query.Ignored)
        Log::Info(fmt::format("the page's address: '{}' is not one of its options; ignored", pair));
    std::vector<std::string> args = std::move(query.Args);
    args.insert(args.begin(), {"stick_squad", "--assets", "/assets"});
    std::vector<const char*> pageArgv;
    for (const std::string& a : args)
        pageArgv.push_back(a.c_str());
    argc = static_cast<int>(pageArgv.size());
    const char* const* argvIn = pageArgv.data();
    (void)argv;
#else
    const char* const* argvIn = argv;
#endif
    // --gallery is the game's own: the kit gallery instead of the game (the engine's options know scenes
    // only).
    std::vector<const char*> gameArgs;
    bool gallery = false;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argvIn[i], kGalleryFlag) == 0)
            gallery = true;
        else
            gameArgs.push_back(argvIn[i]);
    }
    AppOptionsResult parsed = ParseAppOptions(static_cast<int>(gameArgs.size()), gameArgs.data());
    if (!parsed.Options) {
        if (parsed.ExitCode != 0) {
            std::fprintf(stderr, "%s\n", parsed.Message.c_str());
#if defined(__EMSCRIPTEN__)
            ShowPageError(PageOptionError(parsed.Message));
#endif
            return parsed.ExitCode;
        }
        // The help, with the game's own option after the engine's.
        std::string help = parsed.Message;
        while (!help.empty() && help.back() == '\n')
            help.pop_back();
        std::printf("%s\n  %-27s the kit gallery (%s) instead of the game\n", help.c_str(), kGalleryFlag,
                    kGalleryScene);
#if !defined(__EMSCRIPTEN__)
        std::printf("\nKeys in a window (assets are watched there, and reloaded when saved):\n%s",
                    DesignerLoop::KeysHelp().c_str());
#endif
        return 0;
    }
    AppOptions options = std::move(*parsed.Options);
    options.AssetsDir = FindAssetsRoot(options.AssetsDir, {kInstalledAssets, kBuildTreeAssets}).string();
    if (options.ScenePath.empty()) options.ScenePath = gallery ? kGalleryScene : kGameScene;
    options.DefaultScenePath = kGameScene;
    auto app = std::make_unique<App>(std::move(options));
    app->AddObserver(std::make_unique<GameDriver>());
#if !defined(__EMSCRIPTEN__) // a page on a phone has neither the files nor the keys
    app->AddObserver(std::make_unique<DesignerLoop>());
#endif
#if defined(__EMSCRIPTEN__)
    app->AddObserver(std::make_unique<WebStatus>());
    // A page's frames come from the browser's loop after main has been left by unwinding its stack, which
    // runs destructors under native wasm exceptions: the app lives as long as the page.
    return app.release()->Run();
#else
    if (!gallery) return app->Run();
    const ErrorCount errors;
    return galleryExitCode(app->Run(), errors);
#endif
}
