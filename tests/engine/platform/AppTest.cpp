/*
 * Drives complete App runs and checks their exit codes, log lines, recorded scripts and display
 * calls. The tests go through the run helper, which captures the log, builds an App from options
 * and hooks, hands over the observers, runs it and returns the code with the logged texts. Hooks
 * supply a scene, an asset check or a fake display; components inside the scene and observers
 * outside it act at chosen frames. Log text is compared literally, so its wording is part of what
 * is tested. Frames count from 0, so a run whose last frame is n reports n + 1 frames.
 */
#include "engine/platform/App.h"

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SceneRenderer.h"
#include "engine/sdk/SocialSdk.h"
#include "tests/common/TempFolder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Logs what the game would see on every frame: the pointer, the frame time and a random draw.
class PointerLogger : public Component {
public:
    // The line carries the frame's input, its scaled time step and one draw from the shared
    // generator, so two runs log the same text only if all three agree. The default {} format
    // prints a float in the shortest form that reads back to the same value, which is why 1/60
    // appears as 0.016666668 in the expectations.
    void Update() override {
        const Input& in = Input::Current();
        const Vec3 p = in.PointerPosition();
        Log::Info(fmt::format("f{} pressed {} held {} released {} at {} {} dt {} draw {}",
                              AppSession::Current().Frame(), in.PointerPressed(), in.PointerHeld(),
                              in.PointerReleased(), p.x, p.y, Time::DeltaTime(),
                              Time::Rng().Range(0, 1000000)));
    }
};

// Ends the run from inside the scene, as the game does after its last level.
class QuitAtFrame : public Component {
public:
    explicit QuitAtFrame(uint64_t frame) : mFrame(frame) {}
    // Matches the frame exactly, not from that frame on, so the quit is asked for once; a run that
    // stops sooner never gets that far. The exit code 3 and the summary line are what the test
    // expects back from the run.
    void Update() override {
        AppSession& session = AppSession::Current();
        if (session.Frame() != mFrame) return;
        session.AddSummaryLine("levels played: 1");
        session.RequestQuit(3);
    }

private:
    uint64_t mFrame;
};

// Hands the social SDK a visibility callback that pauses the game while it is hidden, as the game does.
class PauseWhileHidden : public Component {
public:
    // The callback captures nothing, so it does not depend on this component staying alive. It
    // works through the global time scale: 0 makes the frame time read 0 while hidden, and 1
    // brings back the full step.
    void OnCreate() override {
        SocialSdk::Current().Init({}, [](bool shown) {
            Time::SetTimeScale(shown ? 1.0f : 0.0f);
            Log::Info(fmt::format("shown {}", shown));
        });
    }
};

// A hand on the screen: feeds the pointer and the window's focus frame by frame.
class ScriptedHand : public AppObserver {
public:
    // One action and the frame it belongs to. Several steps may name the same frame; they then run
    // in list order, which is how a press and its release can both land in one frame.
    struct Step {
        int Frame;
        std::function<void(App&)> Act;
    };
    explicit ScriptedHand(std::vector<Step> steps) : mSteps(std::move(steps)) {}
    // Scans the whole list on each frame, so steps of different frames may be listed in any order.
    // The step's plain int is cast to the app's unsigned type; a negative frame would turn into a
    // huge number that no run here reaches.
    void OnFrameBegin(App& app) override {
        for (const Step& s : mSteps)
            if (static_cast<uint64_t>(s.Frame) == app.Frame()) s.Act(app);
    }

private:
    std::vector<Step> mSteps;
};

// Gives an empty string when the file cannot be opened, so two unreadable files would compare
// equal. A test that compares files needs some other check that one of them has content.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Builds the hooks for a scene with one object that logs and one that pauses while hidden. The
// scene path is ignored, and the empty list returned means that loading found no problems.
AppHooks probeScene() {
    AppHooks hooks;
    hooks.LoadScene = [](Scene& scene, const std::string&) {
        scene.CreateObject("Probe").AddComponent<PointerLogger>();
        scene.CreateObject("Social").AddComponent<PauseWhileHidden>();
        return std::vector<std::string>{};
    };
    return hooks;
}

// What one run leaves behind, kept by value so that it can be checked after the app and the log
// capture are gone.
struct RunResult {
    int Code = 0;
    std::vector<std::string> Info;
    std::vector<std::string> Errors;
    /// The lines of the game itself, without what the app says about its input files.
    [[nodiscard]] std::vector<std::string> GameLines() const {
        std::vector<std::string> out;
        // Searching backwards from position 0 can only match at the start of the line, so this is
        // a prefix test; a line that merely mentions input further in is kept.
        for (const std::string& l : Info)
            if (l.rfind("input: ", 0) != 0) out.push_back(l);
        return out;
    }
};

// Takes its arguments by value and moves them into the App, so a caller can use its own options
// again for another run. Observers are given up for good: whatever they find out must go through a
// reference to something the caller owns.
RunResult run(AppOptions options, AppHooks hooks, std::vector<std::unique_ptr<AppObserver>> observers = {}) {
    // A LoadScene hook without a scene path gets a made-up one, so a test need not name a scene it
    // does not care about. With no hook either, the path stays empty, as in the test of
    // contradicting options.
    if (options.ScenePath.empty() && hooks.LoadScene) options.ScenePath = "Probe";
    // Declared before the App, so it already captures while the App is constructed and is
    // destroyed after it.
    LogCapture log;
    App app(std::move(options), std::move(hooks));
    for (auto& o : observers)
        app.AddObserver(std::move(o));
    RunResult r;
    r.Code = app.Run();
    r.Info = log.Texts(LogLevel::Info);
    r.Errors = log.Texts(LogLevel::Error);
    return r;
}

// A unique_ptr cannot be copied out of an initializer list, so even a vector of one has to be
// built by moving.
std::vector<std::unique_ptr<AppObserver>> observers(std::unique_ptr<AppObserver> observer) {
    std::vector<std::unique_ptr<AppObserver>> out;
    out.push_back(std::move(observer));
    return out;
}

// Finds the text anywhere within a line, so an expected number at the end of the text can also
// match the beginning of a longer one.
bool contains(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

TEST(App, ReplayingAScriptTwiceGivesIdenticalLogs) {
    TempFolder dir{"app-test"};
    AppOptions options;
    options.Headless = true;
    options.InputPath = dir.Write("in.txt", "seed 5\n"
                                            "screen 540 960\n"
                                            "frames 20\n"
                                            "0 dt 0.016666668\n"
                                            "2 0 100 100\n"
                                            "3 1 100 100   # a tap shorter than a frame\n"
                                            "3 0 100 100\n"
                                            "5 1 200 300\n"
                                            "6 1 220 300\n"
                                            "9 visible 0\n"
                                            "12 visible 1\n"
                                            "12 0 220 300\n"
                                            "14 dt 0.02\n");
    const RunResult first = run(options, probeScene());
    // The same options run again with a new App. Anything left over in shared state, such as the
    // time scale or the random generator, would show up as a difference between the two logs.
    const RunResult second = run(options, probeScene());
    ASSERT_EQ(first.Code, 0);
    EXPECT_TRUE(first.Errors.empty());
    EXPECT_EQ(first.Info, second.Info);

    // Press and release both fall in frame 3, yet the press must still be seen, with held already
    // false.
    EXPECT_TRUE(contains(first.Info, "f3 pressed true held false released false at 100 100 dt 0.016666668"));
    EXPECT_TRUE(contains(first.Info, "f6 pressed false held true released false at 220 300"));
    // Frame 9 hides the game, so the time scale of 0 turns the step into 0. The space after the 0
    // matters: without it the text would also match 0.016666668.
    EXPECT_TRUE(contains(first.Info, "f9 pressed false held true released false at 220 300 dt 0 "));
    // The script shows the game again and lets go of the pointer in the same frame, so the release
    // is seen with the full step restored.
    EXPECT_TRUE(contains(first.Info, "f12 pressed false held false released true at 220 300 dt 0.016666668"));
    EXPECT_TRUE(contains(first.Info, "f14 pressed false held false released false at 220 300 dt 0.02 "));
    EXPECT_TRUE(contains(first.Info, "run: 20 frames"));
    EXPECT_TRUE(contains(first.Info, "seed 5, headless 540x960"));
}

TEST(App, ARecordedRunReplaysToTheSameLogAndRecordsTheSameScriptAgain) {
    TempFolder dir{"app-test"};
    using Step = ScriptedHand::Step;
    // Both helpers return closures that capture by value, because the steps run long after these
    // arguments have gone out of scope.
    auto feed = [](bool held, float x, float y) { return [=](App& app) { app.FeedPointer(held, {x, y}); }; };
    auto visible = [](bool v) { return [=](App& app) { app.SetVisible(v); }; };
    // The steps include a tap within frame 2, two moves in frame 5, a feed in frame 6 that repeats
    // the last one, hiding twice in frame 7, and press, release, press in frame 11.
    const std::vector<Step> steps = {
        {1, feed(false, 5, 5)},    {2, feed(true, 10, 10)},  {2, feed(false, 10, 10)},
        {4, feed(true, 20, 30)},   {5, feed(true, 21, 30)},  {5, feed(true, 25, 31)},
        {6, feed(true, 25, 31)},   {7, visible(false)},      {7, visible(false)},
        {9, visible(true)},        {9, feed(false, 26, 31)}, {11, feed(true, 40, 40)},
        {11, feed(false, 41, 40)}, {11, feed(true, 42, 40)}, {13, feed(false, 42.5f, 40.25f)},
    };

    // At 50 frames a second a step is 0.02 s. Seed, size and level numbers differ from what a run
    // would use by default, so a replay that lost one of them would not go unnoticed.
    AppOptions live;
    live.Headless = true;
    live.Frames = 16;
    live.Seed = 9;
    live.FramesPerSecond = 50;
    live.Size = Vec2(720, 1280);
    live.Level = 5;
    live.Levels = 3;
    live.RecordPath = dir.File("rec.txt");
    const RunResult recorded = run(live, probeScene(), observers(std::make_unique<ScriptedHand>(steps)));
    ASSERT_EQ(recorded.Code, 0);
    EXPECT_TRUE(contains(recorded.Info, "input: recorded to " + live.RecordPath));
    EXPECT_NE(readFile(live.RecordPath).find("\nlevel 5\nlevels 3\n"), std::string::npos)
        << "every option that shapes the run is kept";

    // Sets no seed, size, frame count or frame rate, and the run below gets no scripted hand, so
    // all of these and the pointer events can only come from the recording.
    AppOptions replay;
    replay.Headless = true;
    replay.InputPath = live.RecordPath;
    replay.RecordPath = dir.File("again.txt");
    const RunResult replayed = run(replay, probeScene());
    ASSERT_EQ(replayed.Code, 0);
    EXPECT_TRUE(replayed.Errors.empty());
    // The app's own input lines name different files in the two runs, so they are left out of the
    // comparison.
    EXPECT_EQ(replayed.GameLines(), recorded.GameLines());
    // Of the 16 frames, 7 and 8 were hidden and add no game time: 14 x 0.02 s = 0.280 s.
    EXPECT_TRUE(contains(replayed.Info, "run: 16 frames, 0.280 s of game time, seed 9, headless 720x1280"));
    // Recording the replay must give the same text again. The level check above finds content in
    // the first file, so this does not pass on two empty strings.
    EXPECT_EQ(readFile(replay.RecordPath), readFile(live.RecordPath));
}

TEST(App, AReplayRefusesOptionsThatContradictItsScript) {
    TempFolder dir{"app-test"};
    const std::string script = dir.Write("in.txt", "seed 5\nscreen 540 960\nlevel 4\nlevels 2\n0 dt 0.02\n");
    struct Case {
        std::function<void(AppOptions&)> Set;
        const char* Error; // empty: accepted
    };
    // The first five cases each set one option against the script and must be refused. The last
    // repeats the script's own values, with 50 frames a second matching the step of 0.02 s, and
    // leaves Levels unset: agreeing with the script is allowed, and so is saying nothing.
    const Case cases[] = {
        {[](AppOptions& o) { o.Seed = 6; }, "--seed 6 differs from seed 5 that "},
        {[](AppOptions& o) { o.Level = 1; }, "--level 1 differs from level 4 that "},
        {[](AppOptions& o) { o.Levels = 3; }, "--levels 3 differs from levels 2 that "},
        {[](AppOptions& o) { o.Size = Vec2(720, 1280); },
         "--size 720x1280 differs from screen 540x960 that "},
        {[](AppOptions& o) { o.FramesPerSecond = 60; }, "--fps: "},
        {[](AppOptions& o) {
             o.Seed = 5;
             o.Size = Vec2(540, 960);
             o.FramesPerSecond = 50;
             o.Level = 4;
         },
         ""},
    };
    for (const Case& c : cases) {
        // The options are built anew for each case, so one case's setting cannot leak into the
        // next.
        AppOptions options;
        options.Headless = true;
        options.Frames = 2;
        options.InputPath = script;
        c.Set(options);
        const RunResult r = run(options, {});
        if (*c.Error) {
            // Code 2 marks contradicting options, whereas a script that does not parse ends the
            // run with 1.
            EXPECT_EQ(r.Code, 2) << c.Error;
            ASSERT_EQ(r.Errors.size(), 1u) << c.Error;
            EXPECT_EQ(r.Errors[0].rfind(c.Error, 0), 0u) << r.Errors[0];
        } else {
            EXPECT_EQ(r.Code, 0);
            // The streamed message is evaluated only when the expectation fails, so front() is not
            // called on the empty list of a passing run.
            EXPECT_TRUE(r.Errors.empty()) << r.Errors.front();
        }
    }
}

TEST(App, AMalformedScriptStopsTheRunBeforeTheSceneLoads) {
    TempFolder dir{"app-test"};
    AppOptions options;
    options.Headless = true;
    // The first line is valid. The second has a word where 0 or 1 belongs, and the third a
    // coordinate that no float can hold, since 1e99 is far above the largest one, about 3.4e38.
    // Both must be reported, not just the first.
    options.InputPath = dir.Write("in.txt", "0 1 10 10\n1 held 10 10\n2 0 1e99 5\n");
    bool loaded = false;
    AppHooks hooks;
    hooks.LoadScene = [&](Scene&, const std::string&) {
        loaded = true;
        return std::vector<std::string>{};
    };
    const RunResult r = run(options, hooks);
    EXPECT_EQ(r.Code, 1);
    EXPECT_FALSE(loaded);
    ASSERT_EQ(r.Errors.size(), 2u);
    EXPECT_EQ(r.Errors[0].rfind(options.InputPath + ":2: ", 0), 0u) << r.Errors[0];
    EXPECT_EQ(r.Errors[1].rfind(options.InputPath + ":3: ", 0), 0u) << r.Errors[1];
}

TEST(App, CheckPrintsEveryProblemAndFailsOnAny) {
    struct Case {
        AssetProblems Problems;
        std::vector<std::string> Printed;
        int Code;
        const char* Summary;
    };
    // A problem with a line and column is printed as file:line:column. With zeros for both the
    // position is left out, and so is the path inside the file when that is empty.
    const Case cases[] = {
        {{}, {}, 0, "check: 0 errors under /assets"},
        {{{"Levels/Level1.json", "$.children[0]", 4, 9, "unknown component 'Sawx'"},
          {"Audios/Hit", "", 0, 0, "missing asset"}},
         {"Levels/Level1.json:4:9: error: $.children[0]: unknown component 'Sawx'",
          "Audios/Hit: error: missing asset"},
         1,
         "check: 2 errors under /assets"},
    };
    for (const Case& c : cases) {
        AppOptions options;
        options.Check = true;
        options.AssetsDir = "/assets";
        AppHooks hooks;
        std::string askedFor;
        // Keeps the folder it was asked about, so the test can tell that the option reached the
        // check unchanged. Capturing by reference works because run returns within the same pass
        // of the loop.
        hooks.Validate = [&](const std::string& root) {
            askedFor = root;
            return c.Problems;
        };
        const RunResult r = run(options, hooks);
        EXPECT_EQ(r.Code, c.Code);
        EXPECT_EQ(askedFor, "/assets");
        EXPECT_EQ(r.Errors, c.Printed);
        EXPECT_TRUE(contains(r.Info, c.Summary)) << c.Summary;
        EXPECT_FALSE(contains(r.Info, "run: ")); // nothing runs
    }

    // The engine's own check of an assets root: each broken file is named, with the line and column of the
    // JSON path at fault, in the form editors turn into links.
    TempFolder assets{"app-test"};
    fs::create_directories(assets.File("Levels"));
    (void)assets.Write("Levels/Good.json", R"({"name": "Good"})");
    AppOptions options;
    options.Check = true;
    options.AssetsDir = assets.File("");
    RunResult r = run(options, {});
    EXPECT_EQ(r.Code, 0);
    EXPECT_TRUE(r.Errors.empty()) << r.Errors.front();
    (void)assets.Write("Levels/Broken.json", "{\"name\": \"Broken\",\n  \"children\": [}\n");
    (void)assets.Write(
        "Levels/Unknown.json",
        "// a comment first\n{\"name\": \"U\",\n  \"components\": [\n    {\"type\": \"NoSuchComponent\"}]}");
    r = run(options, {});
    EXPECT_EQ(r.Code, 1);
    ASSERT_EQ(r.Errors.size(), 2u);
    EXPECT_EQ(r.Errors[0].rfind("Levels/Broken.json:2:", 0), 0u) << r.Errors[0];
    EXPECT_NE(r.Errors[0].find(": error: "), std::string::npos) << r.Errors[0];
    EXPECT_EQ(r.Errors[1].rfind("Levels/Unknown.json:4:", 0), 0u) << r.Errors[1];
    EXPECT_NE(r.Errors[1].find(": error: $.components[0]"), std::string::npos) << r.Errors[1];
    EXPECT_NE(r.Errors[1].find("NoSuchComponent"), std::string::npos) << r.Errors[1];
}

// Counts into an int that the test owns and that must outlive the run. The App takes the observer
// itself, so a count kept inside it could not be read afterwards.
class CountFrames : public AppObserver {
public:
    explicit CountFrames(int& frames) : mFrames(frames) {}
    void OnFrameBegin(App&) override { ++mFrames; }

private:
    int& mFrames;
};

TEST(App, SceneProblemsAreAllPrintedAndNoFrameRuns) {
    int frames = 0;
    AppOptions options;
    options.Headless = true;
    options.ScenePath = "Scenes/Broken";
    AppHooks hooks;
    // Checks that the hook gets the requested path and an empty scene. The strings it returns are
    // problems, with or without a line number, and must end the run with code 1 before the first
    // frame.
    hooks.LoadScene = [](Scene& scene, const std::string& path) {
        EXPECT_EQ(path, "Scenes/Broken");
        EXPECT_EQ(scene.ObjectCount(), 0u);
        return std::vector<std::string>{"Scenes/Broken.json:3:7: syntax error",
                                        "Scenes/Broken.json: $.Huds: missing"};
    };
    const RunResult r = run(options, hooks, observers(std::make_unique<CountFrames>(frames)));
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Errors.size(), 2u);
    EXPECT_EQ(frames, 0);
}

TEST(App, TheSceneTemplateIsInstantiatedFromTheAssetsRoot) {
    class ExpectTree : public AppObserver {
    public:
        explicit ExpectTree(bool& seen) : mSeen(seen) {}
        // Looks up the child through its parent's name, which succeeds only if the whole tree has
        // been built by the time the run starts.
        void OnStart(App& app) override { mSeen = app.GetScene().Find("Tiny/Child") != nullptr; }

    private:
        bool& mSeen;
    };
    TempFolder assets{"app-test"};
    fs::create_directories(assets.File("Scenes"));
    (void)assets.Write("Scenes/Tiny.json",
                       R"({"name": "Tiny", "children": [{"name": "Child"}]} // a comment)");
    AppOptions options;
    options.Headless = true;
    options.Frames = 1;
    options.AssetsDir = assets.File("");
    options.ScenePath = "Scenes/Tiny";
    bool seen = false;
    const RunResult ok = run(options, {}, observers(std::make_unique<ExpectTree>(seen)));
    EXPECT_EQ(ok.Code, 0);
    EXPECT_TRUE(ok.Errors.empty()) << ok.Errors.front();
    EXPECT_TRUE(seen);

    // The same options with a template that does not exist: the run must fail before its first
    // frame and name the scene.
    int frames = 0;
    options.ScenePath = "Scenes/Missing";
    const RunResult r = run(options, {}, observers(std::make_unique<CountFrames>(frames)));
    EXPECT_EQ(r.Code, 1);
    ASSERT_FALSE(r.Errors.empty());
    EXPECT_NE(r.Errors[0].find("Scenes/Missing"), std::string::npos) << r.Errors[0];
    EXPECT_EQ(frames, 0);
}

TEST(App, TheGameEndsTheRunWithItsExitCodeAndSummaryLines) {
    AppOptions options;
    options.Headless = true;
    options.ScenePath = "Game";
    AppHooks hooks;
    hooks.LoadScene = [](Scene& scene, const std::string&) {
        scene.CreateObject("Game").AddComponent<QuitAtFrame>(10u);
        return std::vector<std::string>{};
    };
    const RunResult r = run(options, hooks);
    EXPECT_EQ(r.Code, 3);
    // The quit comes in frame 10, the eleventh, and that frame still counts: 11 / 60 s = 0.183 s.
    // Seed, size and frame rate are defaults here, since the options set none of them. The game's
    // summary line follows the run line.
    EXPECT_EQ(r.Info,
              (std::vector<std::string>{"run: 11 frames, 0.183 s of game time, seed 1, headless 540x960",
                                        "levels played: 1"}));
}

// A game that ends the run itself at a frame, as ours does after its levels.
class EndsItself : public Component {
public:
    EndsItself(bool ownEnd, uint64_t quitAt) : mOwnEnd(ownEnd), mQuitAt(quitAt) {}
    // Tells the session whether the game has an end of its own. This decides how a frame limit is
    // treated: a game with its own end may run past the default limit, and stopping it early is
    // worth a line in the log.
    void OnCreate() override { AppSession::Current().SetEndsOnItsOwn(mOwnEnd); }
    void Update() override {
        if (AppSession::Current().Frame() == mQuitAt) AppSession::Current().RequestQuit(0);
    }

private:
    bool mOwnEnd;
    uint64_t mQuitAt;
};

TEST(App, AFrameLimitThatStopsARunBeforeTheGameEndsItSaysSoAndOnlyTheHeadlessLimitExitsWithItsOwnCode) {
    TempFolder dir{"app-test"};
    const std::string script = dir.Write("in.txt", "frames 20\n");
    struct Case {
        const char* Name;
        bool OwnEnd;
        uint64_t QuitAt;
        std::optional<uint64_t> Frames;
        bool Script;
        int Code;
        uint64_t FramesRun;
        std::string Line; // the line that says what stopped it; empty: none
    };
    // The default limit is 36000 frames, and the quit is set for frame 40000. A game with its own
    // end passes the limit and runs 40001 frames, because frame 40000 is completed. A --frames
    // value or the script's end stops it at 20 with code 0. A scene without an end that hits the
    // default limit exits with 3, so it can be told from a run that finished.
    const Case cases[] = {
        {"the game's end, past the default limit", true, 40000, {}, false, 0, 40001, ""},
        {"--frames first", true, 40000, 20, false, 0, 20,
         "stopped at --frames 20, as asked, before the run's end"},
        {"the script's end first",
         true,
         40000,
         {},
         true,
         0,
         20,
         "stopped at the end of " + script + " (20 frames), as asked, before the run's end"},
        {"a scene without an end of its own", false, 40000, 20, false, 0, 20, ""},
        {"the default limit",
         false,
         40000,
         {},
         false,
         3,
         App::kHeadlessFrameLimit,
         "stopped at the headless limit of 36000 frames (--frames sets another)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        AppOptions options;
        options.Headless = true;
        options.ScenePath = "Game";
        options.Frames = c.Frames;
        if (c.Script) options.InputPath = script;
        AppHooks hooks;
        hooks.LoadScene = [&](Scene& scene, const std::string&) {
            scene.CreateObject("Game").AddComponent<EndsItself>(c.OwnEnd, c.QuitAt);
            return std::vector<std::string>{};
        };
        const RunResult r = run(options, hooks);
        EXPECT_EQ(r.Code, c.Code);
        EXPECT_TRUE(contains(r.Info, fmt::format("run: {} frames,", c.FramesRun)));
        // Checked in both directions: a case that expects no line must not log a stop of any kind.
        EXPECT_EQ(contains(r.Info, "stopped at"), !c.Line.empty());
        if (!c.Line.empty()) {
            EXPECT_TRUE(contains(r.Info, c.Line));
        }
    }
}

TEST(App, AWindowClosedDuringAFrameEndsTheRunAfterItWithTheRecordingWritten) {
    class FakeWindow : public AppDisplay {
    public:
        Vec2 WindowSize() const override { return {360, 640}; }
        Vec2 PixelSize() const override { return {360, 640}; }
        void Present() override {}
        bool SaveScreenshot(const std::string&, std::string&) override { return false; }
    };
    class ClosesTheWindow : public AppObserver {
    public:
        // The close is posted as frame 5 begins, so that frame is already under way and must still
        // be completed and recorded.
        void OnFrameBegin(App& app) override {
            if (app.Frame() == 5) Window::PostClose();
        }
    };
    TempFolder dir{"app-test"};
    AppOptions options;
    options.RecordPath = dir.File("rec.txt");
    AppHooks hooks = probeScene();
    // The options do not ask for a headless run, so the fake window is handed out. The return type
    // is spelled out because the two returns have different types.
    hooks.OpenDisplay = [](Scene&, const DisplaySettings& settings,
                           std::string&) -> std::unique_ptr<AppDisplay> {
        if (settings.Headless) return nullptr;
        return std::make_unique<FakeWindow>();
    };
    const RunResult r = run(options, hooks, observers(std::make_unique<ClosesTheWindow>()));
    EXPECT_EQ(r.Code, 0);
    EXPECT_TRUE(r.Errors.empty());
    EXPECT_TRUE(contains(r.Info, "f5 pressed"));
    EXPECT_FALSE(contains(r.Info, "f6 pressed")) << "no frame after the one the window closed in";
    // Frames 0 to 5 make six. The recording must state the same count, or a replay would stop at a
    // different frame.
    EXPECT_TRUE(contains(r.Info, "run: 6 frames"));
    EXPECT_TRUE(contains(r.Info, "window 360x640"));
    EXPECT_NE(readFile(options.RecordPath).find("\nframes 6\n"), std::string::npos)
        << readFile(options.RecordPath);
}

TEST(App, AScreenshotIsTakenOnceAfterTheLastFrameIsDrawn) {
    // The App receives the display as a unique_ptr, so the calls are noted here, in an object the
    // test keeps and can read after the run.
    struct Journal {
        std::vector<std::string> Calls;
        DisplaySettings Settings;
    };
    class FakeDisplay : public AppDisplay {
    public:
        explicit FakeDisplay(Journal& journal) : mJournal(journal) {}
        Vec2 WindowSize() const override { return {360, 640}; }
        Vec2 PixelSize() const override { return {360, 640}; }
        void Present() override { mJournal.Calls.push_back("present"); }
        // Fills in the error even when it succeeds, so the run that passes shows that the returned
        // bool is what counts.
        bool SaveScreenshot(const std::string& path, std::string& error) override {
            mJournal.Calls.push_back("shot " + path);
            error = path + ": cannot write";
            return path != "fail.png";
        }
        Journal& mJournal;
    };
    Journal journal;
    AppOptions options;
    options.Headless = true;
    options.Frames = 3;
    options.Size = Vec2(360, 640);
    options.ScreenshotPath = "out.png";
    AppHooks hooks;
    hooks.OpenDisplay = [&](Scene&, const DisplaySettings& settings, std::string&) {
        journal.Settings = settings;
        return std::make_unique<FakeDisplay>(journal);
    };
    RunResult r = run(options, hooks);
    EXPECT_EQ(r.Code, 0);
    // Three frames, with the shot between the drawing and the Present of the last one. In OpenGL
    // the back buffer's content is undefined after a swap, so an image has to be read before it.
    EXPECT_EQ(journal.Calls, (std::vector<std::string>{"present", "present", "shot out.png", "present"}));
    EXPECT_TRUE(journal.Settings.Headless);
    EXPECT_EQ(journal.Settings.Size, Vec2(360, 640));
    EXPECT_TRUE(contains(r.Info, "screenshot: out.png"));

    // Without a screenshot a headless run opens nothing; a screenshot that cannot be written fails the run.
    journal.Calls.clear();
    options.ScreenshotPath.clear();
    r = run(options, hooks);
    EXPECT_EQ(r.Code, 0);
    // An opened display would have noted its presents, so an empty journal shows that none was
    // used.
    EXPECT_TRUE(journal.Calls.empty());
    options.ScreenshotPath = "fail.png";
    r = run(options, hooks);
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Errors, std::vector<std::string>{"--screenshot: fail.png: cannot write"});
}

TEST(App, ARenderErrorIsAnErrorLineAndFailsAHeadlessRun) {
    // A backend whose shader did not build: it says so once, as the GL backend does.
    class FailingBackend : public RenderBackend {
    public:
        std::string Description() const override { return "failing"; }
        void BeginFrame(int, int) override {}
        void Draw(const RenderView&, std::span<const DrawItem>) override {}
        void Blit(const Texture*, RenderTexture*, const Material*) override {}
        void EndFrame() override {}
        std::shared_ptr<Texture2D> ReadPixels(const RenderTexture*) override { return nullptr; }
        bool CopyTexture(const Texture&, Texture2D&) override { return false; }
        RenderStats Stats() const override { return {}; }
        int ScreenWidth() const override { return 360; }
        int ScreenHeight() const override { return 640; }
        // Hands over the pending errors and leaves the list empty, so asking again in a later
        // frame gives nothing. That is why three frames must yield one error line, not three.
        std::vector<std::string> TakeErrors() override { return std::exchange(mPending, {}); }
        std::vector<std::string> mPending{
            "shader 'Lit' (Shaders/Lit.glsl) does not build: 0:20: syntax error"};
    };
    class Surface : public AppDisplay {
    public:
        Vec2 WindowSize() const override { return {360, 640}; }
        Vec2 PixelSize() const override { return {360, 640}; }
        void Present() override {}
        bool SaveScreenshot(const std::string&, std::string&) override { return true; }
    };
    AppOptions options;
    options.Headless = true;
    options.Frames = 3;
    // A headless run opens a display only for a screenshot, so one is requested here to get the
    // hook called and the failing backend installed.
    options.ScreenshotPath = "out.png";
    AppHooks hooks;
    hooks.OpenDisplay = [](Scene& scene, const DisplaySettings&,
                           std::string&) -> std::unique_ptr<AppDisplay> {
        scene.Service<SceneRenderer>().SetBackend(std::make_shared<FailingBackend>());
        return std::make_unique<Surface>();
    };
    const RunResult r = run(options, hooks);
    // The screenshot itself succeeds, so the code of 1 comes from the render error alone.
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Errors, std::vector<std::string>{
                            "render: shader 'Lit' (Shaders/Lit.glsl) does not build: 0:20: syntax error"});
}

} // namespace
