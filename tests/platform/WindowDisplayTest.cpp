/*
 * Opens a window display without a screen, draws one red frame through its backend, saves it as an
 * image and decodes that file again to check size and colour. A screenshot asked for before the
 * first frame has to fail with a message. Without a GL context the test is skipped, unless the
 * environment demands one.
 */
#include "engine/platform/WindowDisplay.h"

#include "engine/render/RenderBackend.h"
#include "engine/render/Texture2D.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Mesa unloads its driver at exit, before the leak check, so the driver's own leaks would lose their module
// name and escape tools/lsan.supp; keeping it mapped lets them be matched (as the render tests do).
void pinGlDriver() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const size_t path = line.find('/');
        // The path is the last field of a line in this listing, so the rest of the line from the
        // first slash is the file name. RTLD_NOLOAD loads nothing new and just finds the mapped
        // driver, which RTLD_NODELETE then keeps.
        if (path != std::string::npos && line.find("_dri.so", path) != std::string::npos)
            dlopen(line.c_str() + path, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

bool glRequired() {
    const char* v = std::getenv("GAME_REQUIRE_GL");
    return v && std::string(v) == "1";
}

TEST(WindowDisplay, AHeadlessScreenshotShowsWhatTheFrameDrewAtTheSizeAsked) {
    // The last argument of 0 leaves a video driver already chosen in the environment as it is.
    setenv("SDL_VIDEODRIVER", "offscreen", 0); // no display needed
    std::string error;
    std::unique_ptr<WindowDisplay> display = WindowDisplay::Open({Vec2(64, 32), true}, error);
    if (!display) {
        if (glRequired()) FAIL() << "GAME_REQUIRE_GL=1 but no GL context: " << error;
        GTEST_SKIP() << "no GL context, screenshot test skipped: " << error;
    }
    // Comes after opening, since the driver has to be mapped before it can be found.
    pinGlDriver();
    EXPECT_EQ(display->PixelSize(), Vec2(64, 32));
    // The process id keeps test runs at the same time from writing to one file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("shot-" + std::to_string(getpid()) + ".png")).string();

    std::string shotError;
    EXPECT_FALSE(display->SaveScreenshot(path, shotError));
    EXPECT_EQ(shotError, "nothing has been drawn: the scene has no renderer");

    RenderBackend& backend = display->Backend();
    backend.BeginFrame(64, 32);
    RenderView view;
    view.Background = Rgba{1, 0, 0, 1};
    backend.Draw(view, {});
    backend.EndFrame();
    ASSERT_TRUE(display->SaveScreenshot(path, shotError)) << shotError;
    display->Present();

    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    std::filesystem::remove(path);
    const Texture2D::Decoded image = Texture2D::Decode(bytes, "shot");
    ASSERT_TRUE(image.Asset) << image.Error;
    EXPECT_EQ(image.Asset->Width(), 64);
    EXPECT_EQ(image.Asset->Height(), 32);
    EXPECT_EQ(image.Asset->GetPixel(0, 0), (Rgba{1, 0, 0, 1}));
    // Two opposite corners are checked, so a frame that filled just part of the picture would be
    // noticed.
    EXPECT_EQ(image.Asset->GetPixel(63, 31), (Rgba{1, 0, 0, 1}));
}

} // namespace
