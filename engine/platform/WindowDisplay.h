#pragma once
// The app's display on the engine's window: a window, or a hidden offscreen one for headless screenshots,
// with the GL render backend drawing into it.

#include "engine/platform/App.h"

#include <memory>
#include <string>

class RenderBackend;
class Window;

class WindowDisplay final : public AppDisplay {
public:
    /// Null, with `error` saying what failed, when no window or GL context can be made.
    [[nodiscard]] static std::unique_ptr<WindowDisplay> Open(const DisplaySettings& settings,
                                                             std::string& error);
    ~WindowDisplay() override;

    [[nodiscard]] Vec2 WindowSize() const override;
    [[nodiscard]] Vec2 PixelSize() const override;
    /// Swaps the window's buffers; waits for the display's refresh when there is one.
    void Present() override;
    [[nodiscard]] bool SaveScreenshot(const std::string& path, std::string& error) override;
    void ShowError(const std::string& text) override;
    /// In a page, the browser's safe-area insets as the page hands them over; none elsewhere.
    [[nodiscard]] ScreenInsets SafeInsets() const override;
    [[nodiscard]] int LargestSide() const override;

    /// What draws into the window; the scene's renderer shares it, and must let it go before this display.
    [[nodiscard]] const std::shared_ptr<RenderBackend>& Backend() const noexcept { return mBackend; }

private:
    WindowDisplay(std::unique_ptr<Window> window, std::shared_ptr<RenderBackend> backend, int largestSide);

    // The backend's GL objects go before the window's context.
    std::unique_ptr<Window> mWindow;
    std::shared_ptr<RenderBackend> mBackend;
    int mLargestSide;
};
