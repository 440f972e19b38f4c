/*
 * Checks conversion between floats and text both ways: formatted text must be short and read back
 * as the same value, and parsing must accept a view only when all of it is one float in range.
 */
#include "engine/core/FloatText.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(FloatText, ShortestTextReadsBackAsTheSameFloat) {
    EXPECT_EQ(floattext::Shortest(0.1f), "0.1");
    EXPECT_EQ(floattext::Shortest(-2.5f), "-2.5");
    EXPECT_EQ(floattext::Shortest(0.3f), "0.3");
    // Includes a subnormal (1e-40), a value near the largest float, and 16777217, which a float
    // can only hold as 16777216.
    for (const float value : {1.0f / 3.0f, 123456.7f, 1e-5f, 3.4e38f, 1e-40f, 16777217.0f, -0.0f}) {
        const std::string text = floattext::Shortest(value);
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), value) << text;
        EXPECT_LE(text.size(), 16u) << text;
    }
}

TEST(FloatText, ParseTakesOnlyAWholeFloat) {
    struct Case {
        const char* text;
        bool ok;
        float value;
    };
    const Case cases[] = {
        {"0.1", true, 0.1f}, {"-2.5", true, -2.5f}, {"1e3", true, 1000.0f}, {".5", true, 0.5f},
        {"7", true, 7.0f},   {"", false, 0},        {"-", false, 0},        {"+1", false, 0},
        {" 1", false, 0},    {"1 ", false, 0},      {"1e", false, 0},       {"0x10", false, 0},
        {"1.5.2", false, 0}, {"abc", false, 0},     {"--1", false, 0},      {"1e60", false, 0},
    };
    for (const Case& c : cases) {
        // No row expects this value, so an accepted row must have written its result.
        float out = -99.0f;
        EXPECT_EQ(floattext::Parse(c.text, out), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(out, c.value) << c.text;
        }
    }
}

TEST(FloatText, ParseReadsOnlyTheGivenView) {
    float out = 0.0f;
    // The view ends at "2.25" with no terminator; reading on would meet " 7".
    const std::string_view line = "2.25 7";
    ASSERT_TRUE(floattext::Parse(line.substr(0, 4), out));
    EXPECT_EQ(out, 2.25f);
}

} // namespace
