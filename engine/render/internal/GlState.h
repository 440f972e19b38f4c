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
    void Bind(GLuint framebuffer, int width, int height);
    void FreeScreen();
};
