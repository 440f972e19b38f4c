/*
 * Prints a failed assertion's location, function, expected condition and explanation to stderr,
 * then aborts the process.
 */
#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>

void AssertionFailed(const char* expected, const char* what, const char* file, int line,
                     const char* function) noexcept {
    std::fprintf(stderr, "%s:%d: %s: expected %s: %s\n", file, line, function, expected, what);
    std::fflush(stderr);
    std::abort();
}
