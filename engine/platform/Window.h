#pragma once
// The game's window and its GL context. Headless runs get a hidden window on SDL's offscreen (EGL)
// driver, which needs no display server; the renderer then draws into its own framebuffer.

#include <memory>
#include <string>

struct WindowSettings {
    std::string Title = "Stick Squad";
    int Width = 540; ///< in screen units; portrait by default
    int Height = 960;
    bool Resizable = true;
    bool HighDpi = true;     ///< ask for a drawable at the display's full pixel density
    bool VSync = true;       ///< ignored when headless
    bool Headless = false;   ///< hidden window on the offscreen driver unless SDL_VIDEODRIVER says otherwise
    bool PreferGles = false; ///< try GLES 3.0 before desktop GL 3.3 core (what phones and browsers get)
};

enum class GlApi { DesktopCore33, Es30 };

struct PixelSize {
    int Width = 0;
    int Height = 0;
};

class Window {
public:
    /// Opens the window with a current GL 3.3 core context (else GLES 3.0). Null, with `error` saying
    /// what failed and what to try, when there is no video driver or no GL context can be made.
    [[nodiscard]] static std::unique_ptr<Window> Create(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Size in screen units (what the window manager sees).
    [[nodiscard]] PixelSize Size() const;
    /// Size of the GL drawable in pixels; larger than Size() on high-density displays.
    [[nodiscard]] PixelSize DrawableSize() const;
    [[nodiscard]] bool IsHeadless() const noexcept { return mHeadless; }
    [[nodiscard]] GlApi Api() const noexcept { return mApi; }
    /// The video driver in use ("x11", "wayland", "offscreen", ...).
    [[nodiscard]] std::string Driver() const;

    /// What the window manager's close button sends; a live run ends after the frame it comes in.
    static void PostClose();
    /// Frees what SDL keeps for the calling thread in thread-local slots (its error text), which SDL frees
    /// itself only when a thread ends: for a leak check at exit that does not look in such slots.
    static void FreeThreadState();
    /// A message box over the window; returns when the player has closed it. Nothing on a hidden window.
    void ShowError(const std::string& text);

    void MakeCurrent();
    /// Shows the frame; waits for the display when vsync is on.
    void SwapBuffers();

private:
    struct Handles;
    explicit Window(std::unique_ptr<Handles> handles, bool headless, GlApi api);

    std::unique_ptr<Handles> mHandles;
    bool mHeadless;
    GlApi mApi;
};
