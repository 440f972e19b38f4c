#pragma once
// The game executable's main loop and command line.
//
// A frame: the window's events (or the input script's events for this frame) are fed -> observers'
// OnFrameBegin -> Scene::Frame(dt) -> the screenshot, on the last frame -> present -> observers' OnFrameEnd.
// Headless runs keep a virtual clock: every frame lasts 1 / fps seconds, or what the script says, so the same
// options, seed and input give the same run. Window runs measure their frames, and a recording keeps those
// durations, so a replay of a live run repeats it too.

#include "engine/assets/AssetProblem.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/platform/AppOptions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class InputScriptPlayer;
class InputScriptRecorder;
class PointerSource;

/// The run as the scene's code sees it: its options, and how to end it.
class AppSession : public SceneService {
public:
    [[nodiscard]] static AppSession& Current() { return Scene::Current().Service<AppSession>(); }

    [[nodiscard]] const AppOptions& Options() const noexcept { return mOptions; }
    [[nodiscard]] bool Headless() const noexcept { return mHeadless; }
    /// Index of the frame being run, from 0.
    [[nodiscard]] uint64_t Frame() const noexcept { return mFrame; }

    /// Ends the run after the current frame.
    void RequestQuit(int exitCode = 0) noexcept {
        mQuitRequested = true;
        mExitCode = exitCode;
    }
    [[nodiscard]] bool QuitRequested() const noexcept { return mQuitRequested; }
    /// The scene's code ends the run itself (the game, after its levels): a headless run then has no default
    /// frame limit; a limit that stops it first says so, and only the headless limit exits with
    /// kStoppedByLimit.
    void SetEndsOnItsOwn(bool ends) noexcept { mEndsOnItsOwn = ends; }
    [[nodiscard]] bool EndsOnItsOwn() const noexcept { return mEndsOnItsOwn; }
    [[nodiscard]] int ExitCode() const noexcept { return mExitCode; }
    /// A line the summary prints when the run ends.
    void AddSummaryLine(std::string line) { mSummary.push_back(std::move(line)); }
    [[nodiscard]] const std::vector<std::string>& SummaryLines() const noexcept { return mSummary; }

private:
    friend class App;
    AppOptions mOptions;
    bool mHeadless = true;
    uint64_t mFrame = 0;
    bool mQuitRequested = false;
    bool mEndsOnItsOwn = false;
    int mExitCode = 0;
    std::vector<std::string> mSummary;
};

class App;

/// Code outside the scene that takes part in a run (the autopilot, say). Every call is optional.
class AppObserver {
public:
    virtual ~AppObserver() = default;
    /// The scene is loaded; no frame has run.
    virtual void OnStart(App& app) { (void)app; }
    /// This frame's input is fed; App::FeedPointer still reaches this frame.
    virtual void OnFrameBegin(App& app) { (void)app; }
    virtual void OnFrameEnd(App& app) { (void)app; }
    /// The window lost or regained focus (or the script says so); only changes are told.
    virtual void OnVisibilityChanged(App& app, bool visible) { (void)app, (void)visible; }
    /// The last frame has run; the summary prints next.
    virtual void OnEnd(App& app) { (void)app; }
    /// A key went down in a window (not a repeat): its character in lower case ('r', ' ', '.'), or another
    /// code of SDL's for keys that type none. Escape and the back key end the run before any observer hears.
    virtual void OnKey(App& app, int key) { (void)app, (void)key; }
};

struct DisplaySettings {
    Vec2 Size{540.0f, 960.0f}; ///< window units, or pixels when headless
    bool Headless = false;     ///< an offscreen surface (for screenshots) instead of a window
    int Samples = 0;           ///< multisampling of the screen, as far as the device gives it
};

/// A window or offscreen surface with the renderer drawing into it.
class AppDisplay {
public:
    virtual ~AppDisplay() = default;
    /// Window units: what mouse coordinates are in.
    [[nodiscard]] virtual Vec2 WindowSize() const = 0;
    /// Drawable pixels: the screen the game sees.
    [[nodiscard]] virtual Vec2 PixelSize() const = 0;
    virtual void Present() = 0;
    /// Writes what the frame just rendered shows as PNG; false with `error` saying why.
    [[nodiscard]] virtual bool SaveScreenshot(const std::string& path, std::string& error) = 0;
    /// Shows an error to the player and waits until they have seen it.
    virtual void ShowError(const std::string& text) { (void)text; }
    /// Drawable pixels at the edges that the device covers (a phone's notch); none by default.
    [[nodiscard]] virtual ScreenInsets SafeInsets() const { return {}; }
    /// The longest side, in pixels, of a screen the device draws; 0 when it does not say.
    [[nodiscard]] virtual int LargestSide() const { return 0; }
};

/// Services of the layers above the platform, handed in by the executable (and by tests); each may be empty.
struct AppHooks {
    /// Builds the scene at resource path `path` into `scene`, whose resource store is rooted at --assets;
    /// every problem found, empty when built. Empty hook: the object template at `path` is instantiated at
    /// the root.
    std::function<std::vector<std::string>(Scene& scene, const std::string& path)> LoadScene;
    /// Every problem of every template and asset under `assetsDir`. Empty hook: ValidateAll.
    std::function<AssetProblems(const std::string& assetsDir)> Validate;
    /// Opens a window or surface and attaches the renderer to `scene`; null with `error` when it cannot.
    /// Empty hook: the engine's window with the GL backend (WindowDisplay).
    std::function<std::unique_ptr<AppDisplay>(Scene& scene, const DisplaySettings& settings,
                                              std::string& error)>
        OpenDisplay;
};

class App {
public:
    /// Frames a headless run stops after when neither --frames, a script nor the game ends it (10 minutes).
    static constexpr uint64_t kHeadlessFrameLimit = 36000;
    // Exit codes
    static constexpr int kRunError = 1;       ///< a data or run error, printed with the file at fault
    static constexpr int kMisuse = 2;         ///< a misused option
    static constexpr int kStoppedByLimit = 3; ///< the headless frame limit ended the run before the game did
    // and 128 + the signal (130 SIGINT, 143 SIGTERM) when a signal ended it

    explicit App(AppOptions options, AppHooks hooks = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    void AddObserver(std::unique_ptr<AppObserver> observer);
    /// Runs to the end and prints the summary; the process's exit code (1: data or run error, 2: misuse).
    [[nodiscard]] int Run();

    // During a run
    [[nodiscard]] Scene& GetScene() noexcept { return *mScene; }
    [[nodiscard]] AppSession& Session() { return mScene->Service<AppSession>(); }
    [[nodiscard]] uint64_t Frame() const noexcept { return mFrame; }
    [[nodiscard]] bool Headless() const noexcept { return !mLive; }
    /// The pointer's state for the coming frame, as a mouse or finger would set it (recorded with --record).
    void FeedPointer(bool held, Vec2 position);
    /// The game became hidden or shown again: the social SDK's visibility callback and the observers hear of
    /// changes only.
    void SetVisible(bool visible);
    [[nodiscard]] bool Visible() const noexcept { return mVisible; }
    /// Logs the error; a window also shows it to the player.
    void ShowError(const std::string& text);
    /// Holds the frame loop: while held, a window still takes its events and shows the scene as it is, but no
    /// frame runs (game time, the clocks and the frame count stand still) until StepOnce or release.
    void SetHeld(bool held) noexcept { mHeld = held; }
    [[nodiscard]] bool Held() const noexcept { return mHeld; }
    /// While held: runs the next frame, then holds again.
    void StepOnce() noexcept { mStepOnce = true; }

private:
    [[nodiscard]] int runCheck();
    [[nodiscard]] int prepare();
    /// 0, or kMisuse after saying why a screen of the size asked for (by --size, else by the input script
    /// when `sizeFromScript`) cannot be had.
    [[nodiscard]] int openDisplay(bool wantWindow, bool sizeFromScript);
    void loop();
    /// One frame of the loop; false once the run is over (nothing ran).
    [[nodiscard]] bool frame();
    /// A frame of a held loop: events, then the scene drawn again as it stands.
    [[nodiscard]] bool heldFrame();
#if defined(__EMSCRIPTEN__)
    /// The browser's main loop: frames at its pace, or a batch of them when headless.
    [[noreturn]] void runInBrowser();
    static void browserFrame(void* app);
#endif
    [[nodiscard]] bool pumpEvents(); // false: quit asked for
    [[nodiscard]] float nextFrameTime();
    void pace();
    [[nodiscard]] int finish();
    template <class F> void notify(F&& call);

    AppOptions mOptions;
    AppHooks mHooks;
    std::vector<std::unique_ptr<AppObserver>> mObservers;
    std::unique_ptr<Scene> mScene;
    std::unique_ptr<AppDisplay> mDisplay;
    std::unique_ptr<PointerSource> mPointer;
    std::unique_ptr<InputScriptPlayer> mPlayer;
    std::unique_ptr<InputScriptRecorder> mRecorder;
    uint32_t mSeed = 1;
    float mFrameTime = 1.0f / 60.0f; // virtual frame duration
    std::optional<uint64_t> mFrameLimit;
    bool mLimitIsDefault = false;
    uint64_t mFrame = 0;
    bool mLive = false; // a window, with real time and real input
    bool mVisible = true;
    bool mQuit = false;
    bool mScreenshotFailed = false;
    bool mHeld = false;
    bool mStepOnce = false;
    bool mRenderFailed = false;       // the backend reported an error (a shader that did not build, say)
    bool mDrawOnlyLastFrames = false; // a headless screenshot that draws only its last frames
    int mStopSignal = 0;              // SIGINT or SIGTERM ended the run
    double mLastFrameStart = -1.0;    // steady seconds, live runs
    double mFrameWork = 0.0;          // steady seconds spent in frames, drawing included when live
};
