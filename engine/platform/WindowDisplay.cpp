/*
 * Joins a Window and a GlRenderBackend into the display the app draws to. Open makes the window
 * first, because its context must be current when the backend creates its GL objects, and teardown
 * runs the other way round. Sizes, presenting and error boxes are forwarded to the window, while
 * screenshots are read back through the backend.
 */
#include "engine/platform/WindowDisplay.h"

#include "engine/platform/Window.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/Texture2D.h"

#include <fmt/format.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

namespace {

// The page's Module.safeArea() gives the insets in the canvas's drawable pixels: [left, right, bottom, top].
// clang-format off
EM_JS(double, pageSafeInset, (int edge), {
    var area = typeof Module["safeArea"] === "function" ? Module["safeArea"]() : null;
    return area && area.length === 4 ? area[edge] : 0;
});
// clang-format on

} // namespace
#endif

std::unique_ptr<WindowDisplay> WindowDisplay::Open(const DisplaySettings& settings, std::string& error) {
    WindowSettings window;
    window.Width = static_cast<int>(settings.Size.x);
    window.Height = static_cast<int>(settings.Size.y);
    window.Headless = settings.Headless;
    // A screenshot is of the size asked for, whatever the display's density.
    window.HighDpi = !settings.Headless;
    std::unique_ptr<Window> opened = Window::Create(window, error);
    if (!opened) return nullptr;
    // If this fails, the window opened above is closed on return, and `error` holds the backend's
    // message.
    std::unique_ptr<GlRenderBackend> backend = GlRenderBackend::Create(error);
    if (!backend) return nullptr;
    backend->SetWindowVisible(!settings.Headless);
    backend->SetMultisampling(settings.Samples);
    // Asked once here and kept, so LargestSide answers later without going to the backend.
    const int largest = backend->LargestScreenSide();
    return std::unique_ptr<WindowDisplay>(new WindowDisplay(std::move(opened), std::move(backend), largest));
}

WindowDisplay::WindowDisplay(std::unique_ptr<Window> window, std::shared_ptr<RenderBackend> backend,
                             int largestSide)
    : mWindow(std::move(window)), mBackend(std::move(backend)), mLargestSide(largestSide) {
}

WindowDisplay::~WindowDisplay() {
    // Lets the backend go while the window's context still exists. This drops only the display's
    // share: another holder would keep the backend alive past the window.
    mBackend.reset();
}

Vec2 WindowDisplay::WindowSize() const {
    // The leading :: is needed, as inside this class PixelSize names the method rather than the
    // struct.
    const ::PixelSize s = mWindow->Size();
    return {static_cast<float>(s.Width), static_cast<float>(s.Height)};
}

Vec2 WindowDisplay::PixelSize() const {
    const ::PixelSize s = mWindow->DrawableSize();
    return {static_cast<float>(s.Width), static_cast<float>(s.Height)};
}

void WindowDisplay::Present() {
    mWindow->SwapBuffers();
}

ScreenInsets WindowDisplay::SafeInsets() const {
#if defined(__EMSCRIPTEN__)
    auto at = [](int edge) { return static_cast<float>(pageSafeInset(edge)); };
    // The indices follow the page's order: left, right, bottom, top.
    return {at(0), at(1), at(2), at(3)};
#else
    return {};
#endif
}

int WindowDisplay::LargestSide() const {
    return mLargestSide;
}

void WindowDisplay::ShowError(const std::string& text) {
    mWindow->ShowError(text);
}

bool WindowDisplay::SaveScreenshot(const std::string& path, std::string& error) {
    // A screen width of 0 skips the read, and the null image then takes the same error path as a
    // failed read.
    const std::shared_ptr<Texture2D> image =
        mBackend->ScreenWidth() > 0 ? mBackend->ReadPixels(nullptr) : nullptr;
    if (!image) {
        error = "nothing has been drawn yet";
        return false;
    }
    if (!image->SavePng(path, &error)) return false;
    return true;
}
