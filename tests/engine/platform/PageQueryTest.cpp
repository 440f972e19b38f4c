/*
 * Checks how a page address's query string becomes command-line style options. ParsePageQuery
 * hands back Args, an Error, and the Ignored pieces whose keys are not options; in the tables
 * here, accepted queries leave Error empty and refused ones leave Args empty. PageOptionError
 * serves the later step, rewording an option's own complaint so that it names the page's key.
 */
#include "engine/platform/PageQuery.h"

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::string>;

// Escapes are decoded in keys as well as values, so %6cevel=1 gives --level 1. A switch that is
// off adds nothing to Args.
TEST(PageQuery, TakesDecodedOptionsAndSwitchesAndIgnoresOtherKeys) {
    struct Case {
        const char* Query;
        Args Expected;
    };
    const Case cases[] = {
        {"", {}},
        {"?seed=3&level=2&levels=1", {"--seed", "3", "--level", "2", "--levels", "1"}},
        {"?seed=%33&%6cevel=1", {"--seed", "3", "--level", "1"}},
        {"?headless&hashes=1&autopilot=TRUE&timing=yes",
         {"--headless", "--hashes", "--autopilot", "--timing"}},
        {"?headless=false&hashes=0&autopilot=no&timing=Off", {}},
        {"?&&seed=4&", {"--seed", "4"}},
        {"?seed=1+2", {"--seed", "1 2"}}, // left to the option's own check
    };
    for (const Case& c : cases) {
        const PageQuery q = ParsePageQuery(c.Query);
        EXPECT_EQ(q.Args, c.Expected) << c.Query;
        EXPECT_EQ(q.Error, "") << c.Query;
    }
    const PageQuery other = ParsePageQuery("?utm_source=mail&seed=2&x");
    EXPECT_EQ(other.Args, (Args{"--seed", "2"}));
    EXPECT_EQ(other.Ignored, (Args{"utm_source=mail", "x"}));
}

// Repeats are found on decoded keys: %68eadless is headless, so it clashes with headless=1
// whatever its value.
TEST(PageQuery, RefusesWhatItCannotTakeWithAMessageAndNoOptions) {
    struct Case {
        const char* Query;
        const char* Error;
    };
    const Case cases[] = {
        {"?seed=3&seed=4", "the page's address gives 'seed' more than once; give it once"},
        {"?headless=1&%68eadless=0", "the page's address gives 'headless' more than once; give it once"},
        {"?seed", "the page's address: 'seed' needs a value, such as seed=2"},
        {"?levels=", "the page's address: 'levels' needs a value, such as levels=2"},
        {"?headless=maybe",
         "the page's address: 'headless' is on with 1, true, yes or on and off with 0, false, no or off, not "
         "'maybe'"},
        {"?seed=%3", "the page's address: 'seed=%3' has a % that is not followed by two hex digits"},
        {"?seed=%zz1", "the page's address: 'seed=%zz1' has a % that is not followed by two hex digits"},
    };
    for (const Case& c : cases) {
        const PageQuery q = ParsePageQuery(c.Query);
        EXPECT_EQ(q.Error, c.Error) << c.Query;
        // An error also discards options already read, such as the first seed in seed=3&seed=4.
        EXPECT_TRUE(q.Args.empty()) << c.Query;
    }
}

// The leading dashes go and the text is cut at the newline, which drops the --help hint.
TEST(PageQuery, SaysAnOptionsErrorByItsKeyOnOneLine) {
    EXPECT_EQ(PageOptionError("--levels: expected how many levels to play, from 1, got '0'\nRun with --help "
                              "for the options."),
              "the page's address: levels: expected how many levels to play, from 1, got '0'");
    EXPECT_EQ(PageOptionError("no dashes"), "the page's address: no dashes");
}

} // namespace
