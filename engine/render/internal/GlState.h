#pragma once
// Internal to engine/render (includes GL): what the context has bound, the off-screen screen, reported
// errors.

#include <epoxy/gl.h>

#include <set>
#include <string>
#include <vector>

struct GlState {
    // The screen: drawn off-screen, shown in the window at the end of the frame.
    GLuint ScreenFramebuffer = 0;
    GLuint ScreenColor = 0;
    GLuint ScreenDepth = 0;
    // Multisampled screen: resolved into this single-sampled copy before it is shown or read.
    int Samples = 0;
    GLuint ResolveFramebuffer = 0;
    GLuint ResolveColor = 0;
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    GLuint BoundFramebuffer = 0;
    int ViewportWidth = 1;
    int ViewportHeight = 1;

    std::vector<std::string> Errors;
    std::set<std::string> Reported;

    /// Keeps `message` for TakeErrors, once per distinct text.
    void Report(std::string message);
    void CollectGlErrors();

    void EnsureScreen(int width, int height);
    /// Draws the screen with `samples` per pixel from now on (0: none); remakes it if it exists.
    void SetSamples(int samples);
    /// The screen as single-sampled pixels, for showing and reading: the screen itself, or its resolve.
    [[nodiscard]] GLuint ResolvedScreen();
    void Bind(GLuint framebuffer, int width, int height);
    void FreeScreen();
};
