#pragma once
// A hidden window with a GL backend for pixel tests. Where no GL context can be made the test is skipped
// with the reason, unless GAME_REQUIRE_GL=1 asks for a failure instead.

#include "engine/platform/Window.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/ShaderLibrary.h"

#include <memory>
#include <string>

class GlTestContext {
public:
    /// Null, with the reason in `error`, when no GL context can be made.
    static std::unique_ptr<GlTestContext> Open(std::string& error, bool preferGles = false);
    /// GAME_REQUIRE_GL=1: a machine without GL fails the pixel tests instead of skipping them.
    static bool Required();

    GlRenderBackend& Backend() { return *mBackend; }
    Window& Win() { return *mWindow; }

private:
    std::unique_ptr<Window> mWindow;
    std::unique_ptr<GlRenderBackend> mBackend;
};

/// Opens GL into `name` or leaves the test (skipped, or failed under GAME_REQUIRE_GL=1).
#define OPEN_GL_OR_LEAVE(name)                                                                               \
    std::string name##Error;                                                                                 \
    auto name = GlTestContext::Open(name##Error);                                                            \
    if (!name) {                                                                                             \
        if (GlTestContext::Required()) {                                                                     \
            FAIL() << "GAME_REQUIRE_GL=1 but no GL context: " << name##Error;                                \
        }                                                                                                    \
        GTEST_SKIP() << "no GL context, pixel test skipped: " << name##Error;                                \
    }                                                                                                        \
    static_assert(true, "")

/// The shaders shipped in assets/Shaders (GAME_ASSETS, set by the test runner, else ./assets).
ShaderLibrary& TestShaders();
