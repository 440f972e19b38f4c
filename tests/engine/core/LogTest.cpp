/*
 * Checks how text is made fit to show: SafeText escapes control and malformed bytes and cuts long
 * text, log lines reach a sink in that form, and ConsolePrefix decides whether a line gets "error:
 * " in front.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>

TEST(SafeText, EscapesWhatCouldDriveATerminalAndCutsLongText) {
    // The C1 case splits its literal after \x9B because a hex escape would also take in the digits
    // of 31m. The last case keeps 200 of 300 bytes and states the full length.
    struct Case {
        std::string Text;
        std::string Shown;
    } cases[] = {
        {"plain words", "plain words"},
        {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"}, // UTF-8 stays
        {"\x1b]0;title\x07\x1b[2J", "\\x1b]0;title\\x07\\x1b[2J"},
        {"a\nb\tc\rd\x7f", "a\\nb\\tc\\rd\\x7f"},
        {"\xC2\x9B"
         "31m",
         "\\xc2\\x9b31m"},                                      // a C1 control in UTF-8
        {"\xFF\xFE cut \xE2\x82", "\\xff\\xfe cut \\xe2\\x82"}, // malformed and cut-short sequences
        {std::string(300, 'x'), std::string(200, 'x') + "... (300 bytes)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SafeText(c.Text), c.Shown);
}

TEST(Log, LinesReachSinksEscapedAndCut) {
    LogCapture log;
    Log::Error("file says \x1b[31mred");
    Log::Info(std::string(5000, 'y'));
    // Stops the test here if the count is wrong, since the lines are indexed next.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].Text, "file says \\x1b[31mred");
    EXPECT_EQ(log.Lines()[1].Text, std::string(Log::kMaxLineBytes, 'y') + "... (5000 bytes)");
}

// A line that already opens with path:line:column: error: gets no prefix; lacking the path, a
// numeric line or the column, it does.
TEST(Log, TheConsoleMarksErrorsOnceAndLeavesEditorPlacesAtTheStartOfTheLine) {
    struct Case {
        LogLevel Level;
        std::string Line;
        std::string Prefix;
    } cases[] = {
        {LogLevel::Info, "check: 0 errors", ""},
        {LogLevel::Error, "--screenshot: cannot write", "error: "},
        {LogLevel::Error, "Prefabs/Boss.json:2:2: error: $.bogus: unknown key", ""},
        {LogLevel::Error, "/abs/path with spaces/A.mat:10:1: error: no shader", ""},
        {LogLevel::Error, "render: Shaders/Lit.glsl:3:7: error: syntax", "error: "}, // not at the start
        {LogLevel::Error, "A.json:2: error: no column", "error: "},
        {LogLevel::Error, ":1:2: error: no path", "error: "},
        {LogLevel::Error, "A.json:x:2: error: not a line number", "error: "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConsolePrefix(c.Level, c.Line), c.Prefix) << c.Line;
}
