/*
 * Opens an SDL window with a GL context and owns both until the Window is destroyed. Create starts
 * SDL's video subsystem, then tries the GL flavours in order, with a new window for each, until
 * one yields a context; the messages of failed attempts are joined into one error. What it opened
 * sits in Handles, whose destructor undoes it, so an early return cleans up as well. The remaining
 * methods pass through to SDL on those handles, apart from the static ones, which need no window.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include <cstdlib>

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#include <link.h>
#endif

// Exists only once the video subsystem has started, so its destructor can always give that start
// back. The order is fixed: the context goes before its window, and both before the subsystem they
// live in. Null members are skipped, which covers a Create that stopped halfway.
struct Window::Handles {
    SDL_Window* Sdl = nullptr;
    SDL_GLContext Context = nullptr;

    ~Handles() {
        if (Context != nullptr) {
            SDL_GL_DeleteContext(Context);
        }
        if (Sdl != nullptr) {
            SDL_DestroyWindow(Sdl);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

namespace {

// Sets SDL's process-wide GL attributes for the next window and context. It has to run before
// SDL_CreateWindow, because the window's pixel format is chosen from them; the reset keeps an
// earlier attempt's values out.
void requestContext(GlApi api) {
    SDL_GL_ResetAttributes();
    if (api == GlApi::DesktopCore33) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

// The GL driver is unloaded with the video subsystem, and what it leaves allocated then has no code to
// name it: a leak checker can neither suppress nor explain it. Every library loaded by then stays to the end.
void keepLoadedLibraries() {
#if defined(__linux__) && !defined(__ANDROID__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // The main program is listed with an empty name and is passed over. RTLD_NOLOAD loads
            // nothing new and only finds what is already there, while RTLD_NODELETE marks it to
            // stay. The handle is dropped on purpose, since nothing is to be closed.
            if (info->dlpi_name != nullptr && *info->dlpi_name != '\0')
                (void)dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            // Zero goes on to the next library; any other value would end the walk.
            return 0;
        },
        nullptr);
#endif
}

} // namespace

std::unique_ptr<Window> Window::Create(const WindowSettings& settings, std::string& error) {
    // An explicit SDL_VIDEODRIVER wins; headless otherwise means the offscreen driver, no display needed.
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (settings.Headless && (chosen == nullptr || *chosen == '\0')) {
        // The driver is picked while the subsystem starts, so the hint must be set before that.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start video (") + SDL_GetError() +
                "); without a display run headless or set SDL_VIDEODRIVER=offscreen";
        return nullptr;
    }
    // Made right after the start succeeded: from here on each return path also quits the
    // subsystem.
    auto handles = std::make_unique<Handles>();

    Uint32 flags = SDL_WINDOW_OPENGL;
    flags |= settings.Headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (settings.Resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if (settings.HighDpi) {
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    }

    std::string failures;
    GlApi api = GlApi::DesktopCore33;
#if defined(__EMSCRIPTEN__)
    const GlApi order[1] = {GlApi::Es30}; // a browser has WebGL 2 only
#else
    const GlApi order[2] = {settings.PreferGles ? GlApi::Es30 : GlApi::DesktopCore33,
                            settings.PreferGles ? GlApi::DesktopCore33 : GlApi::Es30};
#endif
    // A window belongs to one attempt only. If its context fails it is destroyed and the pointer
    // cleared, so the next attempt gets a window made with its own attributes and Handles never
    // destroys one twice.
    for (const GlApi attempt : order) {
        requestContext(attempt);
        handles->Sdl = SDL_CreateWindow(settings.Title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, settings.Width, settings.Height, flags);
        if (handles->Sdl == nullptr) {
            failures += std::string(failures.empty() ? "" : "; ") + "window: " + SDL_GetError();
            continue;
        }
        handles->Context = SDL_GL_CreateContext(handles->Sdl);
        if (handles->Context != nullptr) {
            api = attempt;
            break;
        }
        failures += std::string(failures.empty() ? "" : "; ") +
                    (attempt == GlApi::DesktopCore33 ? "GL 3.3 core: " : "GLES 3.0: ") + SDL_GetError();
        SDL_DestroyWindow(handles->Sdl);
        handles->Sdl = nullptr;
    }
    if (handles->Context == nullptr) {
        error = "no GL context can be made on video driver '" + std::string(SDL_GetCurrentVideoDriver()) +
                "' (" + failures + "); drawing needs OpenGL 3.3 core or OpenGL ES 3.0";
        return nullptr;
    }
    // Waits until a context exists, because the GL driver's libraries are loaded by then and can
    // be pinned.
    keepLoadedLibraries();
    SDL_GL_MakeCurrent(handles->Sdl, handles->Context);
    SDL_GL_SetSwapInterval(settings.VSync && !settings.Headless ? 1 : 0);
    return std::unique_ptr<Window>(new Window(std::move(handles), settings.Headless, api));
}

Window::Window(std::unique_ptr<Handles> handles, bool headless, GlApi api)
    : mHandles(std::move(handles)), mHeadless(headless), mApi(api) {
}

// Defined here because deleting Handles needs its full type, which the header only declares.
Window::~Window() = default;

PixelSize Window::Size() const {
    PixelSize size;
    SDL_GetWindowSize(mHandles->Sdl, &size.Width, &size.Height);
    return size;
}

PixelSize Window::DrawableSize() const {
    PixelSize size;
    SDL_GL_GetDrawableSize(mHandles->Sdl, &size.Width, &size.Height);
    return size;
}

std::string Window::Driver() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr ? driver : "";
}

void Window::FreeThreadState() {
    SDL_TLSCleanup();
}

void Window::PostClose() {
    // Starts the event subsystem if no window has done so, as the queue needs it; if that fails,
    // no event is posted.
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0 && SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

void Window::ShowError(const std::string& text) {
    if (mHeadless) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, SDL_GetWindowTitle(mHandles->Sdl), text.c_str(),
                             mHandles->Sdl);
}

void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(mHandles->Sdl, mHandles->Context);
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(mHandles->Sdl);
}
