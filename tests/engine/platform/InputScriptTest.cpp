/*
 * Checks the text form of recorded input, from parsing and its error messages to loading, saving,
 * recording and playing back. A script holds events in frame order together with settings of the
 * run. The recorder gathers it from live feeds, ToText and Parse carry it through text, and the
 * player hands back what is due on a frame. The replay test joins these steps and compares what
 * the input reads, not the events themselves.
 */
#include "engine/platform/InputScript.h"
#include "engine/core/Input.h"
#include "tests/common/SceneRunner.h"

#include "tests/common/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

TEST(InputScript, TextRoundTripKeepsEveryEventExactly) {
    InputScript script;
    script.Scene = "Scenes/Gallery";
    // Above the largest signed 32-bit value, 2147483647, so it comes back intact only if it is
    // treated as unsigned.
    script.Seed = 4000000000u;
    script.Screen = Vec2(720, 1280);
    script.Frames = 90;
    // Floats that a fixed number of decimals would spoil, here and among the pointer positions:
    // 1e-7, for instance, would become 0 with six decimals. They compare equal afterwards only if
    // the text holds enough digits.
    script.FrameTimes = {{0, 1.0f / 60.0f}, {7, 0.0171234567f}};
    script.Visibility = {{7, false}, {30, true}};
    script.Pointer = {
        {3, true, {0.1f, 959.999f}}, {3, false, {0.1f, 959.999f}}, {7, true, {1e-7f, 12345.678f}}};

    std::vector<std::string> errors;
    const std::optional<InputScript> back = InputScript::Parse(script.ToText(), "rec.txt", errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, script);
}

TEST(InputScript, CommentsBlankLinesAndCrLfAreAccepted) {
    std::vector<std::string> errors;
    // The seed line is indented and has a comment after its value. A carriage return left on the
    // last line would stick to the 20 and keep it from being read as a number.
    const auto script =
        InputScript::Parse("# header\r\n\r\n  seed 9 # the seed\r\n2 1 10 20\r\n", "a.txt", errors);
    ASSERT_TRUE(script) << errors.front();
    EXPECT_EQ(script->Seed, 9u);
    ASSERT_EQ(script->Pointer.size(), 1u);
    EXPECT_EQ(script->Pointer[0], (InputScript::PointerEvent{2, true, {10, 20}}));
}

TEST(InputScript, EveryMalformedLineIsReportedWithFileAndLine) {
    struct Case {
        const char* Line;
        const char* Reason;
    };
    // Some rows sit just past a limit: 4294967296 is 2^32, one more than 32 unsigned bits can
    // hold, and 16385 is one over the allowed 16384. The last two rows are well formed and fail
    // only because of what comes before them in the file.
    const Case cases[] = {
        {"abc", "expected '<frame> <held 0|1> <x> <y>', '<frame> dt <seconds>' or '<frame> visible <0|1>', "
                "got 'abc'"},
        {"3 2 10 20", "expected '<frame> <held 0|1> <x> <y>'"},
        {"3 1 10", "got '3 1 10'"},
        {"3 1 ten 20", "expected pixel coordinates in '<frame> <held> <x> <y>', got '3 1 ten 20'"},
        {"3 1 nan 20", "expected pixel coordinates"},
        {"-3 1 10 20", "got '-3 1 10 20'"},
        {"3 dt 0", "expected '<frame> dt <seconds>' with seconds above 0 and at most 1, got '3 dt 0'"},
        {"3 dt -0.1", "with seconds above 0"},
        {"3 dt 3e38", "with seconds above 0 and at most 1, got '3 dt 3e38'"},
        {"3 visible yes", "expected '<frame> visible <0|1>', got '3 visible yes'"},
        {"seed", "expected 'seed <unsigned 32-bit integer>', got 'seed'"},
        {"seed 4294967296", "expected 'seed <unsigned 32-bit integer>'"},
        {"frames x", "expected 'frames <frame count>', got 'frames x'"},
        {"screen 540",
         "expected 'screen <width> <height>' in pixels, each above 0 and at most 16384, got 'screen 540'"},
        {"screen 0 960", "expected 'screen <width> <height>'"},
        {"screen 540 16385", "at most 16384, got 'screen 540 16385'"},
        {"scene", "expected 'scene <resource path>', got 'scene'"},
        {"scene Scenes/Game Scenes/Gallery", "got 'scene Scenes/Game Scenes/Gallery'"},
        {"1 0 5 5", "frame 1 comes after frame 2: lines must be in frame order"},
        {"seed 2", "'seed' is given twice"},
    };
    for (const Case& c : cases) {
        // Line 3 is the case; the lines before it are valid and set frame 2 and a seed.
        const std::string text = "seed 1\n2 1 0 0\n" + std::string(c.Line) + "\n5 0 0 0\n";
        std::vector<std::string> errors;
        EXPECT_FALSE(InputScript::Parse(text, "dir/in.txt", errors)) << c.Line;
        // Exactly one error also shows that the valid line after the case is not blamed for it.
        ASSERT_EQ(errors.size(), 1u) << c.Line;
        EXPECT_EQ(errors[0].rfind("dir/in.txt:3: ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.Reason), std::string::npos) << errors[0];
    }
}

TEST(InputScript, AllBadLinesOfAFileAreReportedNotJustTheFirst) {
    std::vector<std::string> errors;
    EXPECT_FALSE(InputScript::Parse("x\n0 1 0 0\ny\n", "in.txt", errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind("in.txt:1: ", 0), 0u);
    EXPECT_EQ(errors[1].rfind("in.txt:3: ", 0), 0u);

    // Past the first hundred, bad lines are only counted.
    std::string many;
    for (int i = 0; i < 250; ++i)
        many += "x\n";
    errors.clear();
    EXPECT_FALSE(InputScript::Parse(many, "in.txt", errors));
    ASSERT_EQ(errors.size(), InputScript::kMaxErrors + 1);
    EXPECT_EQ(errors[99].rfind("in.txt:100: ", 0), 0u);
    EXPECT_EQ(errors.back(), "in.txt: \u2026 and 150 more");
}

TEST(InputScript, LoadingAMissingFileNamesIt) {
    std::vector<std::string> errors;
    EXPECT_FALSE(InputScript::Load("/nonexistent/dir/in.txt", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("/nonexistent/dir/in.txt: cannot read the input script", 0), 0u) << errors[0];
}

TEST(InputScript, WhatIsNotARegularFileOfAFewMegabytesIsRefusedUnread) {
    namespace fs = std::filesystem;
    const TempFolder folder{"input-script"};
    const fs::path& dir = folder.Root();
    const std::string huge = (dir / "huge.txt").string();
    // The temporary stream closes the file at the end of this statement, so the resize below works
    // on a finished file.
    std::ofstream(huge) << "frames 1\n";
    fs::resize_file(huge, InputScript::kMaxBytes + 1); // sparse: nothing is written
    struct Case {
        std::string Path;
        std::string Error;
    };
    // Reading /dev/zero would never come to an end. The huge file is one byte over the limit and
    // is refused for its size, although it starts with a valid line.
    const Case cases[] = {
        {dir.string(), dir.string() + ": the input script is not a regular file"},
        {"/dev/zero", "/dev/zero: the input script is not a regular file"},
        {huge, huge + ": the input script is larger than 64 MB"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        EXPECT_FALSE(InputScript::Load(c.Path, errors));
        EXPECT_EQ(errors, std::vector<std::string>{c.Error});
    }
}

TEST(InputScript, SavingReplacesTheWholeFileOrLeavesItAsItWas) {
    namespace fs = std::filesystem;
    const TempFolder folder{"input-save"};
    const fs::path& dir = folder.Root();
    const std::string path = (dir / "rec.txt").string();
    std::ofstream(path) << "old\n";
    InputScript script;
    script.Frames = 12;
    script.Level = 5;
    script.Levels = 3;
    std::string error;
    ASSERT_TRUE(script.Save(path, error)) << error;
    std::vector<std::string> errors;
    // An optional equals a script only if it holds one, so a failed load is caught here too.
    EXPECT_EQ(InputScript::Load(path, errors), script) << "level and levels come back too";

    // A full disk: the write fails, says why, and leaves no half file.
    fs::create_symlink("/dev/full", dir / "full.txt");
    EXPECT_FALSE(script.Save((dir / "full.txt").string(), error));
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    EXPECT_FALSE(script.Save((dir / "no/such/dir.txt").string(), error));
    EXPECT_NE(error.find("no/such/dir.txt: cannot write"), std::string::npos) << error;
    // The two entries are rec.txt and the link, so neither failed save has added anything to the
    // folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2) << "no temporary left";
}

// What the input reads on one frame.
struct Reading {
    bool Pressed, Held, Released;
    Vec3 Position;
    friend bool operator==(const Reading&, const Reading&) = default;
};

TEST(InputScriptRecorder, ReplayedFeedsReadTheSameOnEveryFrame) {
    struct Feed {
        int Frame;
        bool Held;
        Vec2 Position;
    };
    // Hover, a tap shorter than a frame, a drag with several moves per frame, a repeated feed that changes
    // nothing, a press-release-press within one frame.
    const std::vector<Feed> feeds = {
        {1, false, {5, 5}},    {2, true, {10, 10}},   {2, false, {10, 10}}, {4, true, {20, 30}},
        {5, true, {21, 30}},   {5, true, {25, 31}},   {6, true, {25, 31}},  {8, false, {26, 31}},
        {9, true, {40, 40}},   {9, false, {41, 40}},  {9, true, {42, 40}},  {10, true, {42, 40}},
        {11, false, {42, 40}}, {11, false, {50, 60}},
    };
    // Runs past the last feeds, in frame 11, so that a quiet frame after the release is compared
    // as well.
    constexpr int kFrames = 13;

    SceneRunner direct;
    InputScriptRecorder recorder;
    std::vector<Reading> expected;
    size_t next = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        // The index only moves forward, so the feeds must be listed in frame order. Input and
        // recorder get the same feed before the frame runs.
        for (; next < feeds.size() && feeds[next].Frame == frame; ++next) {
            direct.scene().Service<Input>().FeedPointer(feeds[next].Held, feeds[next].Position);
            recorder.Pointer(frame, feeds[next].Held, feeds[next].Position);
        }
        direct.Frames(1);
        const Input& in = direct.scene().Service<Input>();
        expected.push_back(
            {in.PointerPressed(), in.PointerHeld(), in.PointerReleased(), in.PointerPosition()});
    }
    const InputScript script = recorder.Finish(kFrames, 1, {540, 960});
    // Feeds that change nothing may be dropped, as long as the readings below stay the same.
    EXPECT_LT(script.Pointer.size(), feeds.size()); // collapsed
    std::vector<std::string> errors;
    // The replay uses the parsed text, not the recorder's own script, so a position rounded in the
    // text would show up as a different reading.
    const std::optional<InputScript> parsed = InputScript::Parse(script.ToText(), "rec.txt", errors);
    ASSERT_TRUE(parsed);

    SceneRunner replay;
    InputScriptPlayer player(*parsed);
    for (int frame = 0; frame < kFrames; ++frame) {
        // Feeds what is due before the frame runs, just as in the direct pass; otherwise the
        // readings would be a frame apart.
        for (const auto& e : player.Advance(frame).Pointer)
            replay.scene().Service<Input>().FeedPointer(e.Held, e.Position);
        replay.Frames(1);
        const Input& in = replay.scene().Service<Input>();
        EXPECT_EQ(
            (Reading{in.PointerPressed(), in.PointerHeld(), in.PointerReleased(), in.PointerPosition()}),
            expected[frame])
            << "frame " << frame;
    }
}

TEST(InputScriptRecorder, FrameTimesAreKeptOnlyWhenTheyChange) {
    InputScriptRecorder recorder;
    const float times[] = {0.016f, 0.016f, 0.020f, 0.020f, 0.016f};
    for (uint64_t f = 0; f < 5; ++f)
        recorder.FrameTime(f, times[f]);
    // Frames 1 and 3 repeat the step before them and leave no event. Going back to 0.016 in frame
    // 4 is kept, since a time is compared with the one just before it, not with earlier ones.
    const std::vector<InputScript::FrameTimeEvent> expected = {{0, 0.016f}, {2, 0.020f}, {4, 0.016f}};
    EXPECT_EQ(recorder.Script().FrameTimes, expected);

    InputScriptPlayer player(recorder.Script());
    std::vector<std::optional<float>> due;
    for (uint64_t f = 0; f < 5; ++f)
        due.push_back(player.Advance(f).FrameTime);
    // An empty value means that no new step is due and the last one still holds: 0.016 for frames
    // 0 and 1, 0.020 for frames 2 and 3.
    EXPECT_EQ(due, (std::vector<std::optional<float>>{0.016f, std::nullopt, 0.020f, std::nullopt, 0.016f}));
}

} // namespace
