// The render suite's GL helper (skips without GL, fails under GAME_REQUIRE_GL=1), built into this suite.
#include "tests/render/GlTestContext.cpp"
