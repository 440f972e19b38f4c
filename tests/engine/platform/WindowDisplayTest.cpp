/*
 * Draws into an offscreen display and reads the saved PNG back to check its size and colour, first
 * through the display and its backend directly, then through a whole headless App run. Both tests
 * need a GL context: without one they are skipped, or fail when the environment demands GL.
 * Screenshots go to temporary files that are deleted as they are read.
 */
#include "engine/platform/WindowDisplay.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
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
        // In a maps line the address, permission and device fields contain no slash, so the first
        // one starts the file path.
        const size_t path = line.find('/');
        // RTLD_NOLOAD keeps dlopen from loading anything new; for a library already mapped, the
        // call just adds RTLD_NODELETE.
        if (path != std::string::npos && line.find("_dri.so", path) != std::string::npos)
            dlopen(line.c_str() + path, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

bool glRequired() {
    const char* v = std::getenv("GAME_REQUIRE_GL");
    return v && std::string(v) == "1";
}

/// An offscreen display, or null with the reason why none can be made.
std::unique_ptr<WindowDisplay> openOffscreen(Vec2 size, std::string& error) {
    // The final 0 keeps a value that is already set, so a driver chosen from outside wins.
    setenv("SDL_VIDEODRIVER", "offscreen", 0); // no display needed
    std::unique_ptr<WindowDisplay> display = WindowDisplay::Open({size, true}, error);
    // Has to follow Open, because the search finds only drivers that are already mapped.
    if (display) pinGlDriver();
    return display;
}

// A macro rather than a function, because FAIL and GTEST_SKIP return from the function they stand
// in, which must be the test itself. The closing static_assert takes up the semicolon written
// after the use.
#define OPEN_OR_LEAVE(display, size)                                                                         \
    std::string display##Error;                                                                              \
    std::unique_ptr<WindowDisplay> display = openOffscreen(size, display##Error);                            \
    if (!display) {                                                                                          \
        if (glRequired()) FAIL() << "GAME_REQUIRE_GL=1 but no GL context: " << display##Error;               \
        GTEST_SKIP() << "no GL context, screenshot test skipped: " << display##Error;                        \
    }                                                                                                        \
    static_assert(true, "")

std::string tempPng(const char* name) {
    // The process id keeps test processes running at the same time from sharing a file.
    return (std::filesystem::temp_directory_path() / (name + std::to_string(getpid()) + ".png")).string();
}

std::shared_ptr<Texture2D> readPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    // Removed before decoding, so a file that cannot be decoded is not left behind either.
    std::filesystem::remove(path);
    Texture2D::Decoded image = Texture2D::Decode(bytes, path);
    // ASSERT_TRUE needs a function returning void, so this check does not stop the test; callers
    // assert on the returned pointer before using it.
    EXPECT_TRUE(image.Asset) << image.Error;
    return image.Asset;
}

TEST(WindowDisplay, AScreenshotShowsWhatTheFrameDrewAtTheSizeAsked) {
    OPEN_OR_LEAVE(display, Vec2(64, 32));
    EXPECT_EQ(display->PixelSize(), Vec2(64, 32));
    const std::string path = tempPng("display-");

    std::string error;
    // Without a finished frame there is nothing to save, and the call has to say so rather than
    // write an empty picture.
    EXPECT_FALSE(display->SaveScreenshot(path, error));
    EXPECT_EQ(error, "nothing has been drawn yet");

    RenderBackend& backend = *display->Backend();
    backend.BeginFrame(64, 32);
    RenderView view;
    view.Background = Rgba{1, 0, 0, 1};
    backend.Draw(view, {});
    backend.EndFrame();
    // Taken after EndFrame and before Present, since swapping buffers may leave the contents of
    // the back buffer undefined.
    ASSERT_TRUE(display->SaveScreenshot(path, error)) << error;
    display->Present();

    const std::shared_ptr<Texture2D> image = readPng(path);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width(), 64);
    EXPECT_EQ(image->Height(), 32);
    EXPECT_EQ(image->GetPixel(0, 0), (Rgba{1, 0, 0, 1}));
    // Together with (0, 0) this is the opposite corner, so a picture filled only in part would
    // fail.
    EXPECT_EQ(image->GetPixel(63, 31), (Rgba{1, 0, 0, 1}));
}

TEST(App, AHeadlessScreenshotShowsWhatTheScenesCameraDraws) {
    {
        // The inner scope closes this display before the App opens its own. When GL is missing,
        // the macro leaves the whole test, not just the scope.
        OPEN_OR_LEAVE(probe, Vec2(8, 8)); // only to learn whether GL is there
    }
    AppOptions options;
    options.Headless = true;
    options.Frames = 3;
    options.Size = Vec2(48, 80);
    options.ScreenshotPath = tempPng("app-");
    options.ScenePath = "Camera";
    AppHooks hooks;
    // The hook ignores the path and builds the scene in code, so no scene file is needed. Green
    // can come only from this camera's clear colour.
    hooks.LoadScene = [](Scene& scene, const std::string&) {
        scene.CreateObject("Camera").AddComponent<Camera>().ClearColor = Rgba{0, 1, 0, 1};
        return std::vector<std::string>{};
    };
    // Must exist before Run, so that it holds both the screenshot message and the last line, which
    // explains a failed run.
    LogCapture log;
    App app(options, hooks);
    ASSERT_EQ(app.Run(), 0) << (log.Lines().empty() ? "" : log.Lines().back().Text);
    EXPECT_TRUE(log.Contains("screenshot: " + options.ScreenshotPath));

    const std::shared_ptr<Texture2D> image = readPng(options.ScreenshotPath);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width(), 48);
    EXPECT_EQ(image->Height(), 80);
    EXPECT_EQ(image->GetPixel(0, 0), (Rgba{0, 1, 0, 1}));
    EXPECT_EQ(image->GetPixel(47, 79), (Rgba{0, 1, 0, 1}));
}

} // namespace
