// Hostile content of the second round, one case of each kind, through the real executable: content that
// copied itself without end, sizes at which the costs used to grow faster than the content, error lists of
// millions of lines, links and pipes planted at the outputs, numbers beyond any integer, screens larger than
// a screenshot holds, replays into another scene, the check's blind spots and runs that ended with the wrong
// code. Each case is refused (by --check or by the run, naming what is at fault) or finishes, always within
// 10 s and 512 MB, which the test enforces on the child it starts.

#include "engine/assets/ResourceStore.h"
#include "tests/common/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double kMostSeconds = 10;
constexpr long kMostMegabytes = 512;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

struct Outcome {
    int Code = -1; // -1: killed (by the time limit or a signal)
    bool TimedOut = false;
    double Seconds = 0;
    long PeakMegabytes = 0;
    std::string Text;
};

std::string gameExecutable() {
    return (fs::canonical("/proc/self/exe").parent_path().parent_path() / "app" / "stick_squad").string();
}

std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

/// True when `text` holds `named`; a problem named as "File.json: rest" matches the check's editor form,
/// "File.json:line:column: error: rest", wherever the problem was placed in the file.
bool mentions(const std::string& text, const std::string& named) {
    const size_t file = named.find(".json: ");
    if (file == std::string::npos) return text.find(named) != std::string::npos;
    const std::string path = named.substr(0, file + 5);
    const std::string rest = named.substr(file + 7);
    for (size_t at = text.find(path + ":"); at != std::string::npos; at = text.find(path + ":", at + 1)) {
        const size_t error = text.find(": error: ", at + path.size());
        const size_t line = text.find('\n', at);
        if (error == std::string::npos || (line != std::string::npos && error > line)) continue;
        const std::string between = text.substr(at + path.size(), error - at - path.size());
        if (between.find_first_not_of(":0123456789") != std::string::npos) continue;
        if (text.compare(error + 9, rest.size(), rest) == 0) return true;
    }
    return false;
}

void edit(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = read(file);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    write(file, text.replace(at, from.size(), to));
}

/// Runs the game in `folder` with `arguments`, its output into a file, under the time and memory limits: the
/// address space is capped (under AddressSanitizer, whose shadow reserves terabytes of it, the resident size
/// is: the sanitizer's hard limit stops the child, and the peak is checked after). `beforeExec` runs in the
/// child, with the child's process id.
Outcome runLimited(const fs::path& folder, const std::vector<std::string>& arguments,
                   const std::function<void()>& beforeExec = {}) {
    const fs::path log = folder / "output.txt";
    const std::string game = gameExecutable();
    std::vector<std::string> argv = {game};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(folder.c_str()) != 0) ::_exit(126);
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0) ::_exit(126);
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (kAddressSanitizer) {
            const char* given = std::getenv("ASAN_OPTIONS");
            const std::string options = std::string(given ? given : "") + (given && *given ? ":" : "") +
                                        "hard_rss_limit_mb=" + std::to_string(kMostMegabytes) +
                                        ":quarantine_size_mb=16";
            ::setenv("ASAN_OPTIONS", options.c_str(), 1);
        } else {
            const rlim_t bytes = static_cast<rlim_t>(kMostMegabytes) << 20;
            const rlimit limit{bytes, bytes};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        if (beforeExec) beforeExec();
        std::vector<char*> raw;
        for (std::string& a : argv)
            raw.push_back(a.data());
        raw.push_back(nullptr);
        ::execv(game.c_str(), raw.data());
        ::_exit(127);
    }
    Outcome out;
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = ::wait4(child, &status, WNOHANG, &usage);
        out.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (done == child) break;
        if (out.Seconds > kMostSeconds && !out.TimedOut) {
            out.TimedOut = true;
            ::kill(child, SIGKILL);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    out.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    out.PeakMegabytes = usage.ru_maxrss / 1024;
    out.Text = read(log);
    // A log of millions of lines would be a fault of its own; keep the message of a failure readable.
    if (out.Text.size() > 200000)
        out.Text = out.Text.substr(0, 100000) + "\n[...]\n" + out.Text.substr(out.Text.size() - 100000);
    return out;
}

bool sanitizerSpoke(const std::string& text) {
    static const std::regex kReport(
        "runtime error:|AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer");
    return std::regex_search(text, kReport);
}

/// A JSON tree of images `depth` levels deep whose deepest one holds `innermost` ("" for none).
std::string nestedUi(int depth, const std::string& innermost) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += R"({"rect": {"sizeDelta": [10, 10]}, "components": [{"type": "Image"}], "children": [)";
        close += "]}";
    }
    return open + innermost + close;
}

struct Case {
    const char* Name;
    /// Writes the case into the copied assets root `root`; `folder` is the run's working folder.
    std::function<void(const fs::path& root, const fs::path& folder)> Plant;
    /// The run; "{assets}" stands for the copied root.
    std::vector<std::string> Arguments;
    std::vector<int> Codes;                                 // the exit codes that pass
    std::vector<std::string> Named;                         // each must appear in the output
    std::function<void(const fs::path& folder)> After = {}; // more to check once the child has ended
    std::function<void()> BeforeExec = {};
};

const std::vector<std::string> kCheck = {"--check", "--assets", "{assets}"};
const std::vector<std::string> kRun = {"--headless", "--frames", "120", "--assets", "{assets}"};

const std::string kSelfCopyFile = "Prefabs/Hostile/SelfCopy.json";
/// A list whose example item is the list itself.
const char* const kSelfCopyingList = R"({"name": "Root", "rect": {}, "components": [
             {"type": "GridLayoutGroup"},
             {"type": "VerticalGridListWithDesc",
              "fields": {"Content": {"node": "", "component": "GridLayoutGroup"}}},
             {"type": "NewBehaviourScript",
              "fields": {"List": {"node": "", "component": "VerticalGridListWithDesc"}, "Item": "",
                         "Desc": "Desc"}}],
           "children": [{"name": "Desc", "rect": {}}]})";

/// A clip viewport far beyond any integer, holding a node whose scale, angles and position are tweened by
/// curves of keys and tangents near a float's limit (their products are infinite, or not numbers): drawn,
/// every one of them reaches the pixels of a clip rectangle, a quad or a text.
const char* const kHugeClipAndTweens = R"({"name": "Hostile", "rect": {"sizeDelta": [3e38, 3e38],
      "anchoredPosition": [-1e30, 3e38]},
    "components": [{"type": "ClipViewport"}, {"type": "Image"},
      {"type": "ScaleAnim0", "fields": {"ScaleScale": [1e30, -3e38, 1], "PlayOnAwake": true, "DoX": true,
        "DoY": true, "Curve": {"keys": [[0, 1], [0.05, 3e38, 3e38, -3e38]], "post": "PingPong"}}}],
    "children": [{"name": "Grow", "rect": {"sizeDelta": [50, 50]}, "components": [{"type": "Image"},
      {"type": "ScaleAnim0", "fields": {"ScaleScale": [1e30, 3e38, 1], "PlayOnAwake": true, "DoX": true,
        "DoY": true, "Curve": {"keys": [[0, 3e38, 3e38, -3e38], [0.05, -3e38, 3e38, 3e38], [0.1, 1e30]],
        "post": "Loop"}}},
      {"type": "EulerAnim", "fields": {"EulerScale": [3e38, 3e38, 3e38], "PlayOnAwake": true, "DoX": true,
        "DoY": true, "DoZ": true, "Curve": {"keys": [[0, 3e38, 3e38, -3e38], [0.05, -3e38, 3e38, 3e38]],
        "post": "PingPong"}}},
      {"type": "PositionAnim", "fields": {"PosScale": [3e38, 3e38, 3e38], "PlayOnAwake": true, "DoX": true,
        "DoY": true, "Curve": {"keys": [[0, 3e38, 3e38, -3e38], [0.05, -3e38, 3e38, 3e38]],
        "post": "Loop"}}}],
      "children": [{"name": "Label", "rect": {"sizeDelta": [50, 50]},
        "components": [{"type": "Text", "fields": {"Text": "far"}}]}]}]},)";

const Case kCases[] = {
    // 1. Examples copied under themselves: one in each of three components.
    {"ListItemThatIsItsOwnList",
     [](const fs::path& r, const fs::path&) { write(r / kSelfCopyFile, kSelfCopyingList); },
     kCheck,
     {1},
     {kSelfCopyFile +
      ": $.components[2].fields.Item: NewBehaviourScript on 'Root' copies 'Root' under itself"}},
    {"FlyingItemCopiedUnderItsOwnParent",
     [](const fs::path& r, const fs::path&) {
         // The items fly from under the group, and the group is the item.
         write(r / kSelfCopyFile, R"({"name": "Root", "children": [
             {"name": "Group", "components": [{"type": "AutoFlyTo", "fields": {"Item": "Group", "Target": "Goal"}}]},
             {"name": "Goal"}]})");
     },
     kCheck,
     {1},
     {kSelfCopyFile + ": $.children[0].components[0].fields.Item: AutoFlyTo on 'Group' copies 'Group' under "
                      "itself"}},
    {"DropDownItemThatHoldsItsPanel",
     [](const fs::path& r, const fs::path&) {
         write(r / kSelfCopyFile, R"({"name": "Root", "rect": {}, "components": [
             {"type": "DropDownListener",
              "fields": {"Content": "Item/Panel", "Item": "Item", "Label": {"node": "Label", "component": "Text"}}}],
           "children": [{"name": "Item", "rect": {}, "children": [{"name": "Panel", "rect": {}}]},
                        {"name": "Label", "rect": {}, "components": [{"type": "Text"}]}]})");
     },
     kCheck,
     {1},
     {kSelfCopyFile +
      ": $.components[0].fields.Item: DropDownListener on 'Root' copies 'Item' under 'Panel', "
      "which is inside 'Item'"}},
    {"SelfCopyingListInALevelIsRefusedAtRunTime",
     [](const fs::path& r, const fs::path&) {
         write(r / kSelfCopyFile, kSelfCopyingList);
         edit(r / "Levels/Level1.json", R"("children": [)",
              R"("children": [{"template": "Prefabs/Hostile/SelfCopy"},)");
     },
     kRun,
     {1},
     {"$.components[2].fields.Item: NewBehaviourScript on 'Root' copies 'Root' under itself"}},
    // 2. Costs above linear: counts beyond their range, nesting beyond its limit, millions of problems.
    {"LevelCountOfTwoBillion",
     [](const fs::path& r, const fs::path&) {
         edit(r / "Scenes/Game.json", R"("MaxLevel": 8)", R"("MaxLevel": 2147483647)");
     },
     kCheck,
     {1},
     {"Scenes/Game.json: $.components[0].fields.MaxLevel: expected a number from 1 to 1000"}},
    {"UiNestedThousandsDeep",
     [](const fs::path& r, const fs::path&) {
         // 60 templates of 60 levels, each including the one before at its bottom: 3,600 levels, within the
         // include and object limits. Placed through every ancestor each frame, 960 such levels took 4 s a
         // frame headless; 3,600 would take minutes a frame.
         write(r / "Prefabs/Deep/D0.json", nestedUi(60, ""));
         for (int k = 1; k < 60; ++k)
             write(r / ("Prefabs/Deep/D" + std::to_string(k) + ".json"),
                   nestedUi(59, R"({"template": "Prefabs/Deep/D)" + std::to_string(k - 1) + R"("})"));
         edit(r / "Prefabs/UI/Huds.json", R"("children": [)",
              R"("children": [{"template": "Prefabs/Deep/D59"},)");
     },
     kCheck,
     {1},
     {"Prefabs/Deep/D1.json: $", ".template: the scene objects would nest 119 levels deep, more than 64"}},
    {"CheckOfHalfAMillionProblems",
     [](const fs::path& r, const fs::path&) {
         // Every element of the list is a problem of its own. Searching every earlier problem for each new
         // one took 18 s at 50,000 problems and 85 s at 100,000: about 35 minutes here.
         std::string many = R"({"children": [1)";
         for (int i = 1; i < 500000; ++i)
             many += ",1";
         write(r / "Prefabs/Many.json", many + "]}");
     },
     kCheck,
     {1},
     {"Prefabs/Many.json: $.children[0]: expected an object describing a scene object, got 1 (a number)",
      "Prefabs/Many.json: $.children[99]: expected", "Prefabs/Many.json: \u2026 and 499900 more"}},
    // 3. An input script of millions of bad lines, inside the size limit.
    {"InputScriptOfMillionsOfBadLines",
     [](const fs::path&, const fs::path& f) {
         // 4 million lines of "x" in 8 MiB: every one of them was kept, 800 MB of errors.
         std::string text(size_t{8} << 20, 'x');
         for (size_t i = 1; i < text.size(); i += 2)
             text[i] = '\n';
         write(f / "bad.input", text);
     },
     {"--headless", "--input", "bad.input", "--assets", "{assets}"},
     {1},
     {"bad.input:1: expected", "bad.input:100: expected", "bad.input: \u2026 and 4194204 more"}},
    // 4. Outputs with a link or a pipe planted.
    {"LinkPlantedAtTheRecordingsTemporaryName",
     [](const fs::path&, const fs::path& f) { write(f / "victim", "precious"); },
     {"--headless", "--frames", "3", "--record", "rec.input", "--assets", "{assets}"},
     {0, 3},
     {"input: recorded to rec.input"},
     [](const fs::path& f) {
         EXPECT_EQ(read(f / "victim"), "precious");
         EXPECT_FALSE(fs::is_symlink(f / "rec.input"));
         EXPECT_NE(read(f / "rec.input").find("frames 3"), std::string::npos);
     },
     // The name the recording's temporary file used to take: "<path>.<pid>.tmp".
     [] {
         const std::string planted = "rec.input." + std::to_string(::getpid()) + ".tmp";
         if (::symlink("victim", planted.c_str()) != 0) ::_exit(125);
     }},
    {"RecordingIntoAPipeNobodyReads",
     [](const fs::path&, const fs::path& f) { ASSERT_EQ(::mkfifo((f / "rec.fifo").c_str(), 0600), 0); },
     {"--headless", "--frames", "3", "--record", "rec.fifo", "--assets", "{assets}"},
     {1},
     {"cannot record the input: rec.fifo: cannot write (no process reads the pipe)"}},
    // 5. Numbers from content and scripts beyond any integer.
    {"RotationOfAThousandBillionBillionDegrees",
     [](const fs::path& r, const fs::path&) {
         edit(r / "Levels/Level1.json", R"("name": "Level1",)",
              R"("name": "Level1", "rotation": [1e30, -3e38, 0],)");
     },
     kRun,
     {0, 3},
     {}},
    {"ClipKeyOfAHugeAngle",
     [](const fs::path& r, const fs::path&) {
         edit(r / "Anims/Stickman/Run.anim", R"("curve": {"keys": [[0, 10]]})",
              R"("curve": {"keys": [[0, 3e38, 3e38, -3e38], [0.25, -3e38]]})");
     },
     kRun,
     {0, 3},
     {}},
    {"ScriptFrameOfHugeDuration",
     [](const fs::path&, const fs::path& f) { write(f / "dt.input", "0 dt 3e38\n"); },
     {"--headless", "--input", "dt.input", "--assets", "{assets}"},
     {1},
     {"dt.input:1: expected '<frame> dt <seconds>' with seconds above 0 and at most 1, got '0 dt 3e38'"}},
    {"ScriptScreenOfHugeSize",
     [](const fs::path&, const fs::path& f) { write(f / "screen.input", "screen 1e30 960\n"); },
     {"--headless", "--input", "screen.input", "--assets", "{assets}"},
     {1},
     {"screen.input:1: expected 'screen <width> <height>' in pixels, each above 0 and at most 16384"}},
    {"ClipViewportAndTweensBeyondAnyInteger",
     [](const fs::path& r, const fs::path&) {
         edit(r / "Prefabs/UI/Huds.json", R"("children": [)",
              std::string(R"("children": [)") + kHugeClipAndTweens);
     },
     {"--headless", "--frames", "60", "--screenshot", "shot.png", "--assets", "{assets}"},
     {0},
     {"screenshot: shot.png"}},
    // A screen is held in several buffers of its size at once: a screenshot of 16384 x 16384 took 5.4 GB.
    {"ScreenshotOfAQuarterGigapixel",
     [](const fs::path&, const fs::path&) {},
     {"--headless", "--frames", "3", "--size", "16384x16384", "--screenshot", "big.png", "--assets",
      "{assets}"},
     {2},
     {"--size 16384x16384: a screenshot holds at most 16777216 pixels (4096x4096), and this screen has "
      "268435456"},
     [](const fs::path& f) { EXPECT_FALSE(fs::exists(f / "big.png")); }},
    {"ScreenshotOfAScriptsQuarterGigapixel",
     [](const fs::path&, const fs::path& f) { write(f / "big.input", "screen 16384 16384\nframes 3\n"); },
     {"--headless", "--input", "big.input", "--screenshot", "big.png", "--assets", "{assets}"},
     {2},
     {"the screen 16384x16384 of big.input: a screenshot holds at most 16777216 pixels"},
     [](const fs::path& f) { EXPECT_FALSE(fs::exists(f / "big.png")); }},
    // 7. A replay into another scene than the one recorded.
    {"GameScriptReplayedInTheGallery",
     [](const fs::path&, const fs::path& f) {
         write(f / "game.input", "seed 1\nframes 30\n10 1 270 480\n11 0 270 480\n");
     },
     {"--headless", "--gallery", "--input", "game.input", "--assets", "{assets}"},
     {2},
     {"scene Scenes/Gallery differs from scene Scenes/Game that game.input was recorded in"}},
    {"GalleryScriptReplayedInTheGame",
     [](const fs::path&, const fs::path& f) {
         write(f / "gallery.input", "scene Scenes/Gallery\nframes 30\n");
     },
     {"--headless", "--input", "gallery.input", "--assets", "{assets}"},
     {2},
     {"scene Scenes/Game differs from scene Scenes/Gallery that gallery.input was recorded in"}},
    // 8. What the check used to let pass.
    {"TextNamingAMissingFont",
     [](const fs::path& r, const fs::path&) {
         write(r / "Prefabs/Hostile/Label.json",
               R"({"rect": {}, "components": [{"type": "Text", "fields": {"Font": "NoSuchFont"}}]})");
     },
     kCheck,
     {1},
     {"Prefabs/Hostile/Label.json: $.components[0].fields.Font: Text on 'Label' names 'NoSuchFont': "}},
    {"SpriteBeyondItsSheet",
     [](const fs::path& r, const fs::path&) {
         write(r / "Prefabs/Hostile/Coin.json", R"({"rect": {}, "components": [
             {"type": "Image", "fields": {"Sprite": "Textures/Anim/CoinSpin#99"}}]})");
     },
     kCheck,
     {1},
     {"Prefabs/Hostile/Coin.json: $.components[0].fields.Sprite: the sheet Textures/Anim/CoinSpin.sheet.json "
      "has "
      "no sprite named '99'"}},
    {"SpriteRectOutsideItsPicture",
     [](const fs::path& r, const fs::path&) {
         // Sprite 3 of the sheet is empty and starts left of its picture; a template of the test asks for it,
         // the shipped carousel for sprite 0 of the same sheet, through an override.
         edit(r / "Textures/Anim/CoinSpin.sheet.json", R"({"name": "3", "rect": [192, 0, 64, 64]})",
              R"({"name": "3", "rect": [-1, 0, 0, 64]})");
         write(r / "Prefabs/Hostile/Coin.json", R"({"rect": {}, "components": [
             {"type": "Image", "fields": {"Sprite": "Textures/Anim/CoinSpin#3"}}]})");
     },
     kCheck,
     {1},
     {"Textures/Anim/CoinSpin.sheet.json: $.sprites[3].rect: the rect leaves the 512x64 texture",
      "Prefabs/Hostile/Coin.json: $.components[0].fields.Sprite: sprite '3' is cut from the sheet "
      "Textures/Anim/CoinSpin.sheet.json, which does not load",
      "Prefabs/Widgets/Carousel.json: $.children[0].children[0].children[1].overrides[1].fields.Sprite: "
      "sprite "
      "'0' is cut from the sheet Textures/Anim/CoinSpin.sheet.json, which does not load"},
     [](const fs::path& f) {
         // The gallery's Lists page nests the carousel and asks for no sprite of the sheet itself.
         EXPECT_EQ(read(f / "output.txt").find("Prefabs/Gallery/Lists.json"), std::string::npos);
     }},
    {"EmptyDropDown",
     [](const fs::path& r, const fs::path&) {
         write(r / "Prefabs/Hostile/Drop.json",
               R"({"rect": {}, "components": [{"type": "DropDownListener"}]})");
     },
     kCheck,
     {1},
     {"Prefabs/Hostile/Drop.json: $.components[0].fields.Content: DropDownListener on 'Drop' needs Content",
      "fields.Item: DropDownListener on 'Drop' needs Item",
      "fields.Label: DropDownListener on 'Drop' needs Label"}},
    // 9. Smaller: how runs end.
    {"GalleryThatLogsAContentError",
     [](const fs::path& r, const fs::path&) {
         edit(r / "Scenes/Gallery.json", R"("PrevBtn": "Bar/Prev",)", "");
     },
     {"--headless", "--gallery", "--frames", "30", "--assets", "{assets}"},
     {1},
     {"Gallery on 'Gallery': PrevBtn is not set"}},
    {"AssetsRootFromTheEnvironmentThatIsNoFolder",
     [](const fs::path&, const fs::path&) {},
     {"--headless", "--frames", "3"},
     {2},
     {"GAME_ASSETS: '/nonexistent' is not a directory"},
     [](const fs::path& f) { EXPECT_EQ(read(f / "output.txt").find("Scenes/Game"), std::string::npos); },
     [] { ::setenv("GAME_ASSETS", "/nonexistent", 1); }},
};

class HostileContent : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(HostileContent, IsRefusedNamingWhatIsWrongOrFinishesWithinTenSecondsAnd512Mb) {
    const Case& c = GetParam();
    const TempFolder folder("hostile-content");
    const fs::path root = folder.Root() / "assets";
    fs::copy(ResourceStore::DefaultRoot(), root, fs::copy_options::recursive);
    c.Plant(root, folder.Root());
    if (HasFatalFailure()) return;
    std::vector<std::string> arguments = c.Arguments;
    for (std::string& a : arguments)
        if (a == "{assets}") a = root.string();

    const Outcome run = runLimited(folder.Root(), arguments, c.BeforeExec);
    EXPECT_FALSE(run.TimedOut) << "still running after " << kMostSeconds << " s\n" << run.Text;
    EXPECT_LE(run.PeakMegabytes, kMostMegabytes) << run.Text;
    EXPECT_NE(std::find(c.Codes.begin(), c.Codes.end(), run.Code), c.Codes.end())
        << "exit code " << run.Code << "\n"
        << run.Text;
    for (const std::string& named : c.Named)
        EXPECT_TRUE(mentions(run.Text, named)) << named << "\nnot in\n" << run.Text;
    EXPECT_FALSE(sanitizerSpoke(run.Text)) << run.Text;
    // Lists of problems are bounded: a few hundred lines, whatever the content.
    EXPECT_LT(std::count(run.Text.begin(), run.Text.end(), '\n'), 2000) << "unbounded output";
    if (c.After) c.After(folder.Root());
}

INSTANTIATE_TEST_SUITE_P(Planted, HostileContent, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& c) { return std::string(c.param.Name); });
