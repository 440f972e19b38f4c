#include "engine/platform/App.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/ValidateAll.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneHash.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/PointerSource.h"
#include "engine/platform/StopSignals.h"
#include "engine/platform/Vibration.h"
#include "engine/platform/WindowDisplay.h"
#include "engine/render/SceneRenderer.h"
#include "engine/sdk/SocialSdk.h"

#include <SDL.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace {

constexpr int kRunError = App::kRunError;
constexpr int kMisuse = App::kMisuse;
constexpr float kDefaultFramesPerSecond = 60.0f;
constexpr float kLongestLiveFrame =
    0.1f; // seconds; a stall (a debugger, a dragged window) counts as this much
const Vec2 kDefaultScreen{540.0f, 960.0f};

// On desktop Linux the environment is asked before SDL is. An empty variable counts as unset.
bool hasDisplay() {
#if defined(__linux__) && !defined(__ANDROID__)
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    // A driver named outright settles it where it can: kmsdrm draws without a display server, so
    // DISPLAY is not needed. Another name, such as x11, falls through to the test for a server.
    if (const char* driver = std::getenv("SDL_VIDEODRIVER"); driver && *driver) {
        const std::string d(driver);
        if (d == "offscreen" || d == "dummy" || d == "evdev") return false;
        if (d == "kmsdrm") return true;
    }
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

// Only differences between two readings mean anything. The clock is monotonic, so setting the
// system time cannot stretch or reverse a frame.
double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string sizeText(Vec2 size) {
    return fmt::format("{}x{}", size.x, size.y);
}

// Instantiates only when the load reported no problem at all, even if it did yield an asset. An
// empty result therefore means the objects are in the scene, and prepare() takes anything else as
// a failed run.
std::vector<std::string> instantiateTemplate(Scene& scene, const std::string& path) {
    LoadResult<ObjectTemplate> loaded = scene.Service<ResourceStore>().TryLoad<ObjectTemplate>(path);
    std::vector<std::string> problems;
    for (const AssetProblem& p : loaded.Problems)
        problems.push_back(p.ToString());
    if (loaded && problems.empty()) {
        loaded.Asset->Instantiate(scene);
    } else if (problems.empty()) {
        problems.push_back(fmt::format("{}: the scene template could not be loaded", path));
    }
    return problems;
}

} // namespace

App::App(AppOptions options, AppHooks hooks) : mOptions(std::move(options)), mHooks(std::move(hooks)) {
}

// The explicit order matters: mDisplay is declared after mScene, so the implicit destruction would
// take the display first. Observers are destroyed after this body, when the scene is already gone,
// so their destructors must not reach for it.
App::~App() {
    // The scene's renderer shares the display's GL backend, which has to go before the window's context.
    mScene.reset();
    mDisplay.reset();
}

void App::AddObserver(std::unique_ptr<AppObserver> observer) {
    if (observer) mObservers.push_back(std::move(observer));
}

int App::Run() {
    // Our handlers end a run cleanly at the end of a frame; SDL's would only post a quit event that a
    // headless run never reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const StopSignals signals;
    try {
        if (mOptions.Check) return runCheck();
        if (const int code = prepare(); code != 0) return code;
#if defined(__EMSCRIPTEN__)
        // A page must hand each frame back to the browser; under node (the tests) the loop runs through.
        if (emscripten_run_script_int("typeof window === 'object'")) runInBrowser();
#endif
        loop();
        return finish();
    } catch (const std::exception& e) {
        Log::Error(fmt::format("the run stopped: {}", e.what()));
        return kRunError;
    }
}

// Recorded under mFrame, which advances only after OnFrameEnd, so a call from OnFrameBegin belongs
// to the frame about to run.
void App::FeedPointer(bool held, Vec2 position) {
    if (mRecorder) mRecorder->Pointer(mFrame, held, position);
    mScene->Service<Input>().FeedPointer(held, position);
}

void App::ShowError(const std::string& text) {
    Log::Error(text);
    if (mLive && mDisplay) mDisplay->ShowError(text);
}

void App::SetVisible(bool visible) {
    // One minimise can bring focus-lost, minimised and hidden events in a row; only the first gets
    // past this test.
    if (visible == mVisible) return;
    mVisible = visible;
    if (mRecorder) mRecorder->Visibility(mFrame, visible);
    // The social SDK's visibility callback is what pauses the game while it is hidden.
    mScene->Service<SocialSdk>().NotifyGameShown(visible);
    notify([&](AppObserver& o) { o.OnVisibilityChanged(*this, visible); });
}

// Walks by index because a callback may call AddObserver() and make the vector reallocate. An
// observer added that way is also called in the same round.
template <class F> void App::notify(F&& call) {
    for (size_t i = 0; i < mObservers.size(); ++i)
        call(*mObservers[i]);
}

int App::runCheck() {
    // With --json stdout carries the document alone: what the check logs meanwhile (a sound device that
    // cannot open, say) goes to stderr.
    class ToStderr : public LogSink {
    public:
        void Write(LogLevel level, std::string_view line) override { PrintConsoleLine(stderr, level, line); }
    } toStderr;
    if (mOptions.Json) {
        Log::SetConsoleEnabled(false);
        Log::AddSink(toStderr);
    }
    const AssetProblems errors =
        mHooks.Validate ? mHooks.Validate(mOptions.AssetsDir) : ValidateAll(mOptions.AssetsDir);
    if (mOptions.Json) {
        Log::RemoveSink(toStderr);
        Log::SetConsoleEnabled(true);
        std::printf("%s\n", ToJson(errors, mOptions.AssetsDir).c_str());
        std::fflush(stdout);
        return errors.empty() ? 0 : kRunError;
    }
    for (const AssetProblem& e : errors)
        Log::Error(e.ToString());
    Log::Info(fmt::format("check: {} {} under {}", errors.size(), errors.size() == 1 ? "error" : "errors",
                          mOptions.AssetsDir.empty() ? "the assets root" : mOptions.AssetsDir));
    return errors.empty() ? 0 : kRunError;
}

int App::prepare() {
    std::optional<InputScript> script;
    if (!mOptions.InputPath.empty()) {
        std::vector<std::string> errors;
        script = InputScript::Load(mOptions.InputPath, errors);
        for (const std::string& e : errors)
            Log::Error(e);
        if (!script) return kRunError;
    }

    // A replay is exact only with the seed, screen and frame times it was recorded with.
    mSeed = mOptions.Seed.value_or(script && script->Seed ? *script->Seed : 1u);
    if (script && script->Seed && mOptions.Seed && *mOptions.Seed != *script->Seed) {
        Log::Error(fmt::format("--seed {} differs from seed {} that {} was recorded with", *mOptions.Seed,
                               *script->Seed, mOptions.InputPath));
        return kMisuse;
    }
    Vec2 screen = mOptions.Size.value_or(script && script->Screen ? *script->Screen : kDefaultScreen);
    const bool sizeFromScript = !mOptions.Size && script && script->Screen;
    if (script && script->Screen && mOptions.Size && *mOptions.Size != *script->Screen) {
        Log::Error(fmt::format("--size {} differs from screen {} that {} was recorded on",
                               sizeText(*mOptions.Size), sizeText(*script->Screen), mOptions.InputPath));
        return kMisuse;
    }
    // The start level and the number of levels hold as the seed does.
    auto takeRecorded = [&](const char* option, std::optional<int>& given, std::optional<int> recorded) {
        if (recorded && given && *given != *recorded) {
            Log::Error(fmt::format("{} {} differs from {} {} that {} was recorded with", option, *given,
                                   option + 2, *recorded, mOptions.InputPath));
            return false;
        }
        if (recorded) given = recorded;
        return true;
    };
    if (script && (!takeRecorded("--level", mOptions.Level, script->Level) ||
                   !takeRecorded("--levels", mOptions.Levels, script->Levels)))
        return kMisuse;
    // Another scene reads the same taps as other buttons: the replay would run, and mean nothing.
    if (script) {
        const std::string recordedIn = script->Scene.value_or(mOptions.DefaultScenePath);
        if (!recordedIn.empty() && recordedIn != mOptions.ScenePath) {
            Log::Error(fmt::format("scene {} differs from scene {} that {} was recorded in",
                                   mOptions.ScenePath.empty() ? "(none)" : mOptions.ScenePath, recordedIn,
                                   mOptions.InputPath));
            return kMisuse;
        }
    }
    mFrameTime = 1.0f / mOptions.FramesPerSecond.value_or(kDefaultFramesPerSecond);
    if (script && mOptions.FramesPerSecond && !script->FrameTimes.empty() &&
        (script->FrameTimes.size() != 1 || script->FrameTimes[0].Seconds != mFrameTime)) {
        Log::Error(
            fmt::format("--fps: {} keeps its own frame times; replay it without --fps", mOptions.InputPath));
        return kMisuse;
    }
    if (mOptions.Frames)
        mFrameLimit = mOptions.Frames;
    else if (script && script->Frames)
        mFrameLimit = script->Frames;
    if (script) mPlayer = std::make_unique<InputScriptPlayer>(std::move(*script));
    if (!mOptions.RecordPath.empty()) mRecorder = std::make_unique<InputScriptRecorder>();

    mScene = std::make_unique<Scene>(mSeed);
    mScene->SetScreenSize(screen);
    if (!mOptions.AssetsDir.empty()) mScene->Service<ResourceStore>().SetRoot(mOptions.AssetsDir);
    AppSession& session = mScene->Service<AppSession>();
    session.mOptions = mOptions;

    // A display hook brings its own display.
    if (const int code =
            openDisplay(!mOptions.Headless && (hasDisplay() || mHooks.OpenDisplay), sizeFromScript))
        return code;
    session.mHeadless = !mLive;
    mScene->Service<Vibration>().ConnectMotor(mLive);
    if (!mOptions.ScreenshotPath.empty() && !mDisplay) return kRunError;

    if (!mOptions.ScenePath.empty()) {
        const std::vector<std::string> errors = mHooks.LoadScene
                                                    ? mHooks.LoadScene(*mScene, mOptions.ScenePath)
                                                    : instantiateTemplate(*mScene, mOptions.ScenePath);
        for (const std::string& e : errors)
            Log::Error(e);
        if (!errors.empty()) return kRunError;
    }
    notify([&](AppObserver& o) { o.OnStart(*this); });
    if (!mLive && !mFrameLimit && !session.EndsOnItsOwn()) {
        mFrameLimit = kHeadlessFrameLimit;
        mLimitIsDefault = true;
    }
    // GAME_SCREENSHOT_ONLY: a headless screenshot at --frames N draws only the last two frames (a run that
    // ends before N shows what was drawn last); drawing every frame of a long level costs minutes.
    mDrawOnlyLastFrames = mDisplay && !mLive && mFrameLimit && !mOptions.ScreenshotPath.empty() &&
                          std::getenv("GAME_SCREENSHOT_ONLY");
    return 0;
}

int App::openDisplay(bool wantWindow, bool sizeFromScript) {
    const bool wantSurface = !wantWindow && !mOptions.ScreenshotPath.empty();
    if (!wantWindow && !wantSurface) return 0;
    DisplaySettings settings;
    settings.Size = mOptions.Size.value_or(wantSurface ? mScene->ScreenSize() : kDefaultScreen);
    settings.Headless = wantSurface;
    settings.Samples = mOptions.Samples.value_or(wantWindow ? 4 : 0);
    const bool screenshot = !mOptions.ScreenshotPath.empty();
    // Every buffer of a screenshot's screen grows with it: refused before any is made.
    const auto refuse = [&](const std::string& problem) {
        if (mOptions.Size)
            Log::Error(fmt::format("--size {}: {}", sizeText(settings.Size), problem));
        else
            Log::Error(fmt::format("the screen {}{}: {}", sizeText(settings.Size),
                                   sizeFromScript ? " of " + mOptions.InputPath : "", problem));
        return kMisuse;
    };
    if (const std::string problem = ScreenSizeProblem(settings.Size, 0, screenshot); !problem.empty())
        return refuse(problem);
    std::string error;
    if (mHooks.OpenDisplay) {
        mDisplay = mHooks.OpenDisplay(*mScene, settings, error);
    } else if (std::unique_ptr<WindowDisplay> window = WindowDisplay::Open(settings, error)) {
        // What the device cannot draw is refused before the scene draws through it.
        if (const std::string problem =
                ScreenSizeProblem(window->PixelSize(), window->LargestSide(), screenshot);
            !problem.empty())
            return refuse(problem);
        mScene->Service<SceneRenderer>().SetBackend(window->Backend());
        mDisplay = std::move(window);
    }
    if (!mDisplay) {
        if (wantSurface) {
            Log::Error(fmt::format("--screenshot: {}", error));
            return 0;
        }
        Log::Info(fmt::format("no window ({}): running headless", error));
        return openDisplay(false, sizeFromScript); // the screenshot, if asked for, from an offscreen surface
    }
    if (wantWindow) {
        mLive = true;
        mPointer = std::make_unique<PointerSource>([this](bool held, Vec2 p) { FeedPointer(held, p); });
    }
    mScene->SetScreenSize(mDisplay->PixelSize());
    return 0;
}

void App::loop() {
    for (bool more = true; more;) {
        const double start = steadySeconds();
        more = frame();
        mFrameWork += steadySeconds() - start;
    }
}

bool App::heldFrame() {
    if (mLive) {
        mPointer->SetWindow(mDisplay->WindowSize(), mDisplay->PixelSize());
        mScene->SetScreenSize(mDisplay->PixelSize());
        if (!pumpEvents()) {
            mQuit = true;
            return false;
        }
    }
    if (!mHeld || mStepOnce) return true; // a key let the next frame run
    mStopSignal = StopSignals::Received();
    if (mStopSignal != 0) {
        mQuit = true;
        return false;
    }
    if (mDisplay) {
        Scene* const previous = Scene::CurrentOrNull();
        mScene->MakeCurrent();
        SceneRenderer& renderer = mScene->Service<SceneRenderer>();
        renderer.Render();
        renderer.EndFrame();
        if (previous) previous->MakeCurrent();
        mDisplay->Present();
    }
    mLastFrameStart = -1.0; // the held time is no frame's
    if (mLive) {
        SDL_Delay(16);
    }
    return true;
}

bool App::frame() {
    if (mQuit || (mFrameLimit && mFrame >= *mFrameLimit)) return false;
    if (mHeld && !mStepOnce) return heldFrame();
    const bool stepping = mStepOnce;
    mStepOnce = false;
    AppSession& session = Session();
    session.mFrame = mFrame;
    if (mLive && !stepping) { // a step's events were taken by the held frame that let it run
        mPointer->SetWindow(mDisplay->WindowSize(), mDisplay->PixelSize());
        mScene->SetScreenSize(mDisplay->PixelSize());
        mScene->SetSafeInsets(mDisplay->SafeInsets());
        if (!pumpEvents()) {
            mQuit = true;
            return false;
        }
    }
    const float dt = nextFrameTime();
    if (mRecorder) mRecorder->FrameTime(mFrame, dt);
    notify([&](AppObserver& o) { o.OnFrameBegin(*this); });
    if (mDrawOnlyLastFrames) mScene->Service<SceneRenderer>().SetDrawing(mFrame + 2 >= *mFrameLimit);
    mScene->Frame(dt);
    if (mOptions.FrameHashes) Log::Info(fmt::format("frame {} hash {:016x}", mFrame, HashScene(*mScene)));
    // A shader that does not build draws nothing: that is an error, not a quiet frame.
    for (const std::string& e : mScene->Service<SceneRenderer>().Backend().TakeErrors()) {
        Log::Error(fmt::format("render: {}", e));
        mRenderFailed = true;
    }
    mStopSignal = StopSignals::Received();
    mQuit = session.QuitRequested() || mStopSignal != 0;
    const bool last = mQuit || (mFrameLimit && mFrame + 1 >= *mFrameLimit);
    if (last && mDisplay && !mOptions.ScreenshotPath.empty()) {
        std::string error;
        mScreenshotFailed = !mDisplay->SaveScreenshot(mOptions.ScreenshotPath, error);
        if (mScreenshotFailed)
            Log::Error(fmt::format("--screenshot: {}", error));
        else
            session.AddSummaryLine(fmt::format("screenshot: {}", mOptions.ScreenshotPath));
    }
    if (mDisplay) mDisplay->Present();
    if (mLive) pace();
    notify([&](AppObserver& o) { o.OnFrameEnd(*this); });
    ++mFrame;
    return true;
}

#if defined(__EMSCRIPTEN__)
void App::runInBrowser() {
    // 0: at the browser's own rate (requestAnimationFrame); true: Run does not return. Leaving unwinds the
    // stack (with native wasm exceptions, destructors included), so the caller keeps this App off the stack.
    emscripten_set_main_loop_arg(&App::browserFrame, this, 0, true);
    std::abort(); // not reached
}

void App::browserFrame(void* app) {
    auto& self = *static_cast<App*>(app);
    bool more = true;
    try {
        // Headless, nothing is drawn: as many frames as fit in a few milliseconds, all on the virtual clock.
        const double start = steadySeconds();
        double now = start;
        do {
            more = self.frame();
            now = steadySeconds();
        } while (more && !self.mLive && now < start + 0.012);
        self.mFrameWork += now - start;
        if (more) return;
        emscripten_cancel_main_loop();
        static_cast<void>(self.finish()); // a page has no exit code; the summary is in the console
    } catch (const std::exception& e) {
        emscripten_cancel_main_loop();
        Log::Error(fmt::format("the run stopped: {}", e.what()));
    }
}
#endif

float App::nextFrameTime() {
    float measured = mFrameTime;
    if (mLive) {
        const double now = steadySeconds();
        if (mLastFrameStart >= 0) measured = static_cast<float>(now - mLastFrameStart);
        mLastFrameStart = now;
    }
    if (mPlayer) {
        // The script decides this frame's input and length; a live window only shows it.
        const InputScriptPlayer::FrameEvents due = mPlayer->Advance(mFrame);
        if (due.FrameTime) mFrameTime = *due.FrameTime;
        for (const auto& v : due.Visibility)
            SetVisible(v.Visible);
        for (const auto& p : due.Pointer)
            FeedPointer(p.Held, p.Position);
        return mFrameTime;
    }
    if (!mLive || mOptions.Autopilot) return mFrameTime;
    return measured > kLongestLiveFrame ? kLongestLiveFrame : measured;
}

void App::pace() {
#if !defined(__EMSCRIPTEN__) // the browser calls each frame at the display's rate; a wait would only spin
    // Vsync normally holds a frame to the display's rate; without it (hidden windows, some drivers) the loop
    // would spin, so it waits out the rest of the frame's share of 1 / fps.
    const double elapsed = steadySeconds() - mLastFrameStart;
    const double rest = static_cast<double>(mFrameTime) - elapsed;
    if (rest > 0.001) SDL_Delay(static_cast<Uint32>(rest * 1000.0));
#endif
}

bool App::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) return false;
            if (!e.key.repeat)
                notify([&](AppObserver& o) { o.OnKey(*this, static_cast<int>(e.key.keysym.sym)); });
            break;
        default:
            break;
        }
        if (mPlayer) continue; // a replay's pointer and visibility come from its script
        switch (e.type) {
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                mPointer->Release();
                SetVisible(false);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_SHOWN: // a browser tab shown again
                SetVisible(true);
                break;
            default:
                break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            mPointer->Release();
            SetVisible(false);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetVisible(true);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as synthetic mouse events; the finger events below carry them.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                mPointer->MouseButton(e.type == SDL_MOUSEBUTTONDOWN,
                                      Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                mPointer->MouseMotion(Vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_FINGERDOWN:
            mPointer->FingerDown(e.tfinger.fingerId, Vec2(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            mPointer->FingerMotion(e.tfinger.fingerId, Vec2(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            mPointer->FingerUp(e.tfinger.fingerId, Vec2(e.tfinger.x, e.tfinger.y));
            break;
        default:
            break;
        }
    }
    return true;
}

int App::finish() {
    AppSession& session = Session();
    notify([&](AppObserver& o) { o.OnEnd(*this); });
    mScene->ReportRepeatedErrors();
    int code = session.QuitRequested() ? session.ExitCode() : 0;
    if (mStopSignal != 0) {
        Log::Info(fmt::format("stopped by {} after frame {}", StopSignals::Name(mStopSignal), mFrame));
        code = 128 + mStopSignal;
    }
    if ((mScreenshotFailed || (mRenderFailed && !mLive)) && code == 0) code = kRunError;
    // Before the run's line, which a page's watcher takes as the end.
    if (mOptions.Timing)
        Log::Info(fmt::format("frame work: {} frames in {:.1f} ms", mFrame, mFrameWork * 1000.0));
    const Clock& clock = mScene->GetClock();
    Log::Info(fmt::format("run: {} frames, {:.3f} s of game time, seed {}, {} {}", mFrame, clock.GameTime(),
                          mSeed, mLive ? "window" : "headless", sizeText(mScene->ScreenSize())));
    if (mFrameLimit && mFrame >= *mFrameLimit && !session.QuitRequested() && mStopSignal == 0 &&
        (mLimitIsDefault || session.EndsOnItsOwn())) {
        if (mLimitIsDefault)
            Log::Info(
                fmt::format("stopped at the headless limit of {} frames (--frames sets another)", mFrame));
        else if (mOptions.Frames)
            Log::Info(fmt::format("stopped at --frames {}, as asked, before the run's end", mFrame));
        else
            Log::Info(fmt::format("stopped at the end of {} ({} frames), as asked, before the run's end",
                                  mOptions.InputPath, mFrame));
        if (mLimitIsDefault && code == 0) code = kStoppedByLimit; // the limits asked for are a normal end
    }
    if (mPlayer) Log::Info(fmt::format("input: replayed {}", mOptions.InputPath));
    if (mRecorder) {
        std::string error;
        InputScript recorded = mRecorder->Finish(mFrame, mSeed, mScene->ScreenSize());
        recorded.Level = mOptions.Level;
        if (!mOptions.ScenePath.empty()) recorded.Scene = mOptions.ScenePath;
        recorded.Levels = mOptions.Levels;
        if (recorded.Save(mOptions.RecordPath, error)) {
            Log::Info(fmt::format("input: recorded to {}", mOptions.RecordPath));
        } else {
            Log::Error(error);
            if (code == 0 || code == kStoppedByLimit) code = kRunError; // a lost recording outweighs a limit
        }
    }
    for (const std::string& line : session.SummaryLines())
        Log::Info(line);
    return code;
}
