#pragma once
// A hidden window with a GL backend, and a scene whose resource store reads the shipped assets, for pixel
// tests. Where no GL context can be made the test is skipped
// with the reason, unless GAME_REQUIRE_GL=1 asks for a failure instead.

#include "engine/core/Scene.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderBackend.h"

#include <memory>
#include <string>

class GlTestContext {
public:
    /// Null, with the reason in `error`, when no GL context can be made.
    static std::unique_ptr<GlTestContext> Open(std::string& error, bool preferGles = false);
    /// GAME_REQUIRE_GL=1: a machine without GL fails the pixel tests instead of skipping them.
    static bool Required();

    GlRenderBackend& Backend() { return *mBackend; }
    const std::shared_ptr<GlRenderBackend>& SharedBackend() { return mBackend; }
    Window& Win() { return *mWindow; }
    Scene& GetScene() { return mScene; }

private:
    // The scene may hold the backend (SceneRenderer), so it goes before the window and its context.
    std::unique_ptr<Window> mWindow;
    Scene mScene;
    std::shared_ptr<GlRenderBackend> mBackend;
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
