#pragma once
// GAME_ASSERT(condition, what): a programmer error, checked in debug and sanitizer builds (NDEBUG not
// defined). A failure prints "<file>:<line>: <function>: expected <condition>: <what>" and aborts, so the
// line that says what was expected and where comes before the sanitizer's stack.

[[noreturn]] void AssertionFailed(const char* expected, const char* what, const char* file, int line,
                                  const char* function) noexcept;

#ifdef NDEBUG
#define GAME_ASSERT(condition, what) ((void)0)
#else
#define GAME_ASSERT(condition, what)                                                                         \
    ((condition) ? (void)0 : AssertionFailed(#condition, what, __FILE__, __LINE__, __func__))
#endif
