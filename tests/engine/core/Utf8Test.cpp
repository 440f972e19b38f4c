/*
 * Decodes byte strings to UTF-32 and compares them with the expected code points, where each
 * malformed byte becomes a U+FFFD of its own.
 */
#include "engine/core/Utf8.h"

#include <gtest/gtest.h>

#include <string>

TEST(Utf8, DecodeReplacesEveryByteThatStartsNoWellFormedSequence) {
    struct Case {
        std::string Text;
        std::u32string Expected;
    } cases[] = {
        {"Ab", U"Ab"},
        {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
        {"\xE2\x82\xAC", U"\u20AC"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"a\xFFz", U"a\uFFFDz"},
        {"\xC3", U"\uFFFD"},                     // cut short at the end
        {"\xE2\x82z", U"\uFFFD\uFFFDz"},         // a continuation byte alone is malformed too
        {"\xC0\xAF", U"\uFFFD\uFFFD"},           // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"}, // a surrogate
    };
    // One buffer serves all cases, so a decode must replace what the last one left there, not
    // append to it.
    std::u32string out;
    for (const Case& c : cases) {
        DecodeUtf8(c.Text, out);
        EXPECT_EQ(out, c.Expected) << c.Text;
    }
}
