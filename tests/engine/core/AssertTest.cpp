/*
 * Checks that a true GAME_ASSERT lets the function go on and a false one ends the process with its
 * message.
 */
#include "engine/core/Assert.h"

#include <gtest/gtest.h>

namespace {

int halve(int even) {
    GAME_ASSERT(even % 2 == 0, "an even number to halve");
    return even / 2;
}

TEST(GameAssert, AHoldingConditionGoesOn) {
    EXPECT_EQ(halve(4), 2);
}

#if !defined(NDEBUG) && GTEST_HAS_DEATH_TEST
TEST(GameAssertDeathTest, AFailureSaysWhatWasExpectedAndWhere) {
    // The pattern holds the line number of the assertion in halve.
    EXPECT_DEATH(halve(3), "AssertTest\\.cpp:8: halve: expected even % 2 == 0: an even number to halve");
}
#endif

} // namespace
