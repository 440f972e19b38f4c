/*
 * Checks the order in which the assets root is chosen: an explicit path wins, then $GAME_ASSETS,
 * then the first existing candidate folder taken relative to the executable's directory. A scoped
 * guard holds the variable at a known value in each phase, so the result does not depend on the
 * environment the tests run in.
 */
#include "engine/platform/AssetsLocation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

/// Sets or clears $GAME_ASSETS for one test and puts it back afterwards.
class AssetsVariable {
public:
    explicit AssetsVariable(const char* value) {
        // Copied because setenv and unsetenv may invalidate the pointer from getenv. An empty
        // optional means the variable was unset, and the destructor then unsets it again.
        if (const char* old = std::getenv("GAME_ASSETS")) mSaved = old;
        value ? setenv("GAME_ASSETS", value, 1) : unsetenv("GAME_ASSETS");
    }
    ~AssetsVariable() { mSaved ? setenv("GAME_ASSETS", mSaved->c_str(), 1) : unsetenv("GAME_ASSETS"); }
    AssetsVariable(const AssetsVariable&) = delete;
    AssetsVariable& operator=(const AssetsVariable&) = delete;

private:
    std::optional<std::string> mSaved;
};

TEST(AssetsLocation, TheCommandLineThenTheVariableThenTheFirstFolderBesideTheExecutable) {
    const std::filesystem::path exe = ExecutableDir();
    ASSERT_FALSE(exe.empty());
    {
        AssetsVariable set("/from/variable");
        EXPECT_EQ(FindAssetsRoot("/from/flag", {".."}), "/from/flag");
        EXPECT_EQ(FindAssetsRoot("", {".."}), "/from/variable");
    }
    AssetsVariable unset(nullptr);
    EXPECT_EQ(FindAssetsRoot("", {"no-such-folder", "..", "."}), (exe / "..").lexically_normal())
        << "a missing folder is passed over";
    EXPECT_EQ(FindAssetsRoot("", {"no-such-folder"}), "") << "nothing found leaves the default to the stores";
}

} // namespace
