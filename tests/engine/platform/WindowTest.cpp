/*
 * Checks a headless window's default size and driver, and the error given when the video driver
 * does not exist. Both tests depend on SDL_VIDEODRIVER, which is shared by the whole process.
 */
#include "engine/platform/Window.h"

#include "tests/common/GlTestContext.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

TEST(Window, HeadlessWindowIsPortraitOnTheOffscreenDriver) {
    // Read before the context is opened, so it reflects how the test was started; the driver name
    // is checked only when none was chosen.
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    OPEN_GL_OR_LEAVE(gl);
    EXPECT_EQ(gl->Win().Size().Width, 540);
    EXPECT_EQ(gl->Win().Size().Height, 960);
    EXPECT_GE(gl->Win().DrawableSize().Width, 540);
    EXPECT_GE(gl->Win().DrawableSize().Height, 960);
    EXPECT_TRUE(gl->Win().IsHeadless());
    if (chosen == nullptr) {
        EXPECT_EQ(gl->Win().Driver(), "offscreen");
    }
}

TEST(Window, AMissingVideoDriverIsReportedWithWhatToTry) {
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    // Copied because the setenv below may invalidate the pointer.
    const std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
    setenv("SDL_VIDEODRIVER", "no_such_driver", 1);
    std::string error;
    WindowSettings settings;
    settings.Headless = true;
    const auto window = Window::Create(settings, error);
    // Restored before the checks, so later tests see the original value.
    if (saved) {
        setenv("SDL_VIDEODRIVER", saved->c_str(), 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
    EXPECT_EQ(window, nullptr);
    EXPECT_NE(error.find("cannot start video"), std::string::npos) << error;
    EXPECT_NE(error.find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << error;
}
