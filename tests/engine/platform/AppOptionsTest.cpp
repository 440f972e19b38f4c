/*
 * Tests how command line arguments become AppOptions, or a message and an exit code. Each test
 * passes its arguments through parse and looks at the result: Options is set on success, and
 * otherwise ExitCode tells a refusal, 2, from a request for help, 0. One test calls
 * ScreenSizeProblem directly, as the device limit is a parameter there. The tests of bad values
 * and of file names also depend on the environment and on real files, which they set up
 * themselves.
 */
#include "engine/platform/AppOptions.h"

#include "tests/common/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

AppOptionsResult parse(std::vector<const char*> args) {
    // The first argument is the program's name, as in main, so the options start at index 1.
    args.insert(args.begin(), "stick_squad");
    return ParseAppOptions(static_cast<int>(args.size()), args.data());
}

TEST(AppOptions, EveryOptionIsRead) {
    // The seed is the largest 32-bit unsigned value, 2^32 - 1, and the upper-case ending of
    // shot.PNG must be accepted as well.
    const AppOptionsResult r =
        parse({"--headless",  "--frames",     "300",      "--fps",   "30",       "--seed",  "4294967295",
               "--input",     "in.txt",       "--record", "out.txt", "--assets", "/tmp",    "--scene",
               "Scenes/Game", "--screenshot", "shot.PNG", "--size",  "720x1280", "--check", "--level",
               "3",           "--levels",     "2"});
    // Ends the test on a failure, as the optional is dereferenced next.
    ASSERT_TRUE(r.Options) << r.Message;
    const AppOptions& o = *r.Options;
    EXPECT_TRUE(o.Headless);
    EXPECT_EQ(o.Frames, 300u);
    EXPECT_EQ(o.FramesPerSecond, 30.0f);
    EXPECT_EQ(o.Seed, 4294967295u);
    EXPECT_EQ(o.InputPath, "in.txt");
    EXPECT_EQ(o.RecordPath, "out.txt");
    EXPECT_EQ(o.AssetsDir, "/tmp");
    EXPECT_EQ(o.ScenePath, "Scenes/Game");
    EXPECT_EQ(o.ScreenshotPath, "shot.PNG");
    EXPECT_EQ(o.Size, Vec2(720, 1280));
    EXPECT_TRUE(o.Check);
    EXPECT_EQ(o.Level, 3);
    EXPECT_EQ(o.Levels, 2);
}

TEST(AppOptions, UnsetOptionsStayUnsetForTheScriptOrDefaultToDecide) {
    const AppOptionsResult r = parse({});
    ASSERT_TRUE(r.Options);
    EXPECT_FALSE(r.Options->Headless);
    // Tested for being unset, not for a value, so a caller can tell an option that was left out
    // from one that was given.
    EXPECT_FALSE(r.Options->Frames || r.Options->FramesPerSecond || r.Options->Seed || r.Options->Size);
    EXPECT_FALSE(r.Options->Level || r.Options->Levels);
}

// The values sit just outside each range, such as 0 for --frames and 4294967296 for --seed. --size
// and --screenshot appear in both orders with a screen that is too large, so the check has to hold
// whichever comes first.
TEST(AppOptions, BadValuesGiveAnErrorNamingTheOption) {
    struct Case {
        std::vector<const char*> Args;
        // A part of the message is enough; the shorter texts leave the rest of the wording open.
        const char* Message;
        const char* AssetsVariable = nullptr; // $GAME_ASSETS while parsing; unset otherwise
    };
    const Case cases[] = {
        {{"--frames", "abc"}, "--frames: expected a whole number of frames above 0, got 'abc'"},
        {{"--frames", "0"}, "--frames: expected a whole number of frames above 0, got '0'"},
        {{"--frames", "-5"}, "--frames: expected a whole number"},
        {{"--seed", "-1"}, "--seed: expected a whole number from 0 to 4294967295, got '-1'"},
        {{"--seed", "4294967296"}, "--seed: expected a whole number from 0 to 4294967295"},
        {{"--fps", "0"}, "--fps: expected frames per second from 1 to 1000, got '0'"},
        {{"--level", "0"}, "--level: expected a level number from 1, got '0'"},
        {{"--levels", "two"}, "--levels: expected how many levels to play, from 1, got 'two'"},
        {{"--size", "540"}, "--size: expected WxH in pixels, such as 540x960, got '540'"},
        {{"--size", "0x960"}, "--size: expected WxH in pixels"},
        {{"--size", "540x-960"}, "--size: expected WxH in pixels"},
        {{"--screenshot", "shot.jpg"}, "--screenshot: the file must end in .png, got 'shot.jpg'"},
        {{"--input", "a.txt", "--record", "a.txt"}, "--record: 'a.txt' is the file of --input 'a.txt'"},
        {{"--assets", "/nonexistent/assets"}, "--assets: '/nonexistent/assets' is not a directory"},
        {{}, "GAME_ASSETS: '/nonexistent/assets' is not a directory", "/nonexistent/assets"},
        {{"--size", "16384x16384", "--screenshot", "a.png"},
         "--size 16384x16384: a screenshot holds at most 16777216 pixels (4096x4096), and this screen has "
         "268435456"},
        {{"--screenshot", "a.png", "--size", "4097x4096"}, "--size 4097x4096: a screenshot holds at most"},
        {{"--bogus"}, "--bogus"},
        {{"--frames"}, "--frames"},
    };
    // Copied into a string, because the pointer from getenv may not survive the setenv and
    // unsetenv calls in the loop.
    const std::optional<std::string> saved =
        std::getenv("GAME_ASSETS") ? std::optional<std::string>(std::getenv("GAME_ASSETS")) : std::nullopt;
    for (const Case& c : cases) {
        // Set or cleared for each case, so that neither the machine's own variable nor the one
        // from an earlier case decides the result.
        c.AssetsVariable ? ::setenv("GAME_ASSETS", c.AssetsVariable, 1) : ::unsetenv("GAME_ASSETS");
        const AppOptionsResult r = parse(c.Args);
        EXPECT_FALSE(r.Options) << c.Message;
        EXPECT_EQ(r.ExitCode, 2) << c.Message;
        EXPECT_NE(r.Message.find(c.Message), std::string::npos) << r.Message;
        // Each refusal must also point the user to --help.
        EXPECT_NE(r.Message.find("--help"), std::string::npos) << r.Message;
    }
    // Puts the variable back, or removes it if there was none, for the tests that run later in
    // this process.
    saved ? ::setenv("GAME_ASSETS", saved->c_str(), 1) : ::unsetenv("GAME_ASSETS");
}

// The device limits each side and the screenshot limits the total number of pixels. 16384x1024 is
// exactly 16777216 and fits, while one more row gives 16793600 and does not. With an unknown
// device side and no screenshot, even 16384x16384 passes.
TEST(AppOptions, AScreenIsRefusedBeyondWhatTheDeviceDrawsOrAScreenshotHolds) {
    struct Case {
        Vec2 Size;
        int DeviceSide; // 0: not known
        bool Screenshot;
        const char* Problem; // empty: fits
    };
    const Case cases[] = {
        {{540, 960}, 16384, true, ""},
        {{4096, 4096}, 4096, true, ""},
        {{16384, 1024}, 16384, true, ""},
        {{16384, 16384}, 0, false, ""},
        {{4097, 100},
         4096,
         false,
         "the device draws at most 4096 pixels a side (its largest texture, renderbuffer and viewport), and "
         "this "
         "screen is 4097x100"},
        {{100, 8192}, 4096, true, "the device draws at most 4096 pixels a side"},
        {{16384, 1025},
         0,
         true,
         "a screenshot holds at most 16777216 pixels (4096x4096), and this screen has "
         "16793600"},
    };
    for (const Case& c : cases) {
        const std::string problem = ScreenSizeProblem(c.Size, c.DeviceSide, c.Screenshot);
        SCOPED_TRACE(std::to_string(c.Size.x) + "x" + std::to_string(c.Size.y));
        // An empty text needs its own branch: any string starts with it, so the prefix check would
        // accept any problem.
        if (*c.Problem == '\0')
            EXPECT_EQ(problem, "");
        else
            EXPECT_EQ(problem.rfind(c.Problem, 0), 0u) << problem;
    }
}

// Names are compared by the file they lead to, not by their spelling: through a dot, a parent
// folder, a symbolic link or a hard link. new.png does not exist yet, so two outputs must be
// recognised as the same without a file to look at. The last case has three different files and is
// accepted, although its input is a link.
TEST(AppOptions, AnOutputThatIsTheInputOrTheOtherOutputUnderAnotherNameIsRefused) {
    namespace fs = std::filesystem;
    const TempFolder folder{"app-options"};
    const fs::path& dir = folder.Root();
    // The folder has to exist because some of the paths go through sub/.. to get back.
    fs::create_directories(dir / "sub");
    const std::string in = (dir / "in.txt").string();
    // The temporary stream closes at the end of the statement, so the file is there before the
    // links to it are made.
    std::ofstream(in) << "frames 1\n";
    fs::create_symlink(in, dir / "link.txt");
    fs::create_hard_link(in, dir / "hard.txt");
    const std::string d = dir.string();
    struct Case {
        // Strings rather than pointers, as the paths are put together at run time and the case has
        // to own them.
        std::vector<std::string> Args;
        const char* Message; // empty: accepted
    };
    const Case cases[] = {
        {{"--input", in, "--record", d + "/./in.txt"}, "--record: '"},
        {{"--input", in, "--record", d + "/sub/../in.txt"}, "is the file of --input"},
        {{"--input", in, "--record", d + "/link.txt"}, "is the file of --input"},
        {{"--input", in, "--record", d + "/hard.txt"}, "is the file of --input"},
        {{"--record", d + "/new.png", "--screenshot", d + "/sub/../new.png"}, "--screenshot: '"},
        {{"--input", d + "/link.txt", "--screenshot", d + "/shot.png", "--record", d + "/out.txt"}, ""},
    };
    for (const Case& c : cases) {
        std::vector<const char*> args;
        // The pointers lead into the strings of the case, which outlive the call to parse.
        for (const std::string& a : c.Args)
            args.push_back(a.c_str());
        const AppOptionsResult r = parse(args);
        SCOPED_TRACE(c.Args.back());
        if (*c.Message == '\0') {
            EXPECT_TRUE(r.Options) << r.Message;
            continue;
        }
        EXPECT_FALSE(r.Options);
        EXPECT_EQ(r.ExitCode, 2);
        EXPECT_NE(r.Message.find(c.Message), std::string::npos) << r.Message;
    }
    EXPECT_FALSE(fs::exists(dir / "new.png")) << "refused before anything is written";
}

TEST(AppOptions, HelpListsTheOptionsAndExitsCleanly) {
    // Help gives no Options although nothing went wrong, so a caller has to take the exit code
    // from the result as well.
    const AppOptionsResult r = parse({"--help"});
    EXPECT_FALSE(r.Options);
    EXPECT_EQ(r.ExitCode, 0);
    for (const char* option : {"--headless", "--frames", "--input", "--record", "--check", "--screenshot"})
        EXPECT_NE(r.Message.find(option), std::string::npos) << option;
}

} // namespace
