/*
 * Builds the window and GL backend that pixel tests draw with, and gives those tests one shared
 * shader library.
 */
#include "tests/render/GlTestContext.h"

#include <cstdlib>
#include <string_view>

std::unique_ptr<GlTestContext> GlTestContext::Open(std::string& error) {
    // Tests never need a display: use the offscreen driver unless the caller picked one.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowSettings settings;
    settings.Headless = true;
    auto context = std::unique_ptr<GlTestContext>(new GlTestContext());
    context->mWindow = Window::Create(settings, error);
    if (!context->mWindow) {
        return nullptr;
    }
    // The window is made first and, being declared first in the class, is destroyed last, so the
    // backend does not outlive it.
    context->mBackend = GlRenderBackend::Create(error);
    if (!context->mBackend) {
        return nullptr;
    }
    return context;
}

// Only the exact value 1 counts; unset, 0 or true all mean skip.
bool GlTestContext::Required() {
    const char* require = std::getenv("GAME_REQUIRE_GL");
    return require != nullptr && std::string_view(require) == "1";
}

// GAME_ASSETS is read once, at the first call; changing it later in the process has no effect.
ShaderLibrary& TestShaders() {
    static ShaderLibrary library([] {
        const char* assets = std::getenv("GAME_ASSETS");
        return std::filesystem::path(assets != nullptr ? assets : "assets") / "Shaders";
    }());
    return library;
}
