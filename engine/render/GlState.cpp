/*
 * Owns the off-screen buffers the screen image is drawn into, remembers the current draw target
 * and collects error messages without repeats. EnsureScreen sizes the buffers, Bind selects a
 * target and records it, and ResolvedScreen yields a single-sampled framebuffer to read the
 * finished image from. EnsureScreen and ResolvedScreen change GL's framebuffer binding without
 * recording it, so Bind has to follow before drawing goes on.
 */
#include "engine/render/internal/GlState.h"

#include <utility>

namespace {

const char* glErrorName(GLenum error) {
    switch (error) {
    case GL_INVALID_ENUM:
        return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
        return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
        return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
        return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY:
        return "GL_OUT_OF_MEMORY";
    default:
        return "unknown GL error";
    }
}

} // namespace

// The set keeps its own copy of the text, which leaves the message free to be moved into Errors.
// As the set is not emptied here, a problem that recurs every frame is listed once.
void GlState::Report(std::string message) {
    if (Reported.insert(message).second) {
        Errors.push_back(std::move(message));
    }
}

void GlState::CollectGlErrors() {
    // GL can hold several error flags and returns one per call, so it is asked until none is left.
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        Report(std::string("GL error ") + glErrorName(e));
    }
}

void GlState::EnsureScreen(int width, int height) {
    // The sample count is not compared here; SetSamples forces a remake by clearing the stored
    // size.
    if (ScreenFramebuffer != 0 && width == ScreenWidth && height == ScreenHeight) {
        return;
    }
    if (ScreenFramebuffer == 0) {
        glGenFramebuffers(1, &ScreenFramebuffer);
        glGenRenderbuffers(1, &ScreenColor);
        glGenRenderbuffers(1, &ScreenDepth);
    }
    ScreenWidth = width;
    ScreenHeight = height;
    glBindRenderbuffer(GL_RENDERBUFFER, ScreenColor);
    // With Samples at 0 this allocates ordinary single-sampled storage, so one path serves both
    // cases. Colour and depth must have the same sample count for the framebuffer to be complete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, Samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, ScreenDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, Samples, GL_DEPTH_COMPONENT24, width, height);
    // A multisampled image needs a single-sampled copy before it can be read as a normal one. Only
    // colour is resolved, so this framebuffer has no depth. If Samples later returns to 0, it
    // stays allocated until FreeScreen.
    if (Samples > 0) {
        if (ResolveFramebuffer == 0) {
            glGenFramebuffers(1, &ResolveFramebuffer);
            glGenRenderbuffers(1, &ResolveColor);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, ResolveColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, ResolveFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, ResolveColor);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, ScreenFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, ScreenColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, ScreenDepth);
#if !defined(__EMSCRIPTEN__)
    // Not asked in a page, where the answer waits for the browser's GPU process (20 ms before the first
    // frame): there a buffer that cannot be drawn into shows in the draws' errors, read once a second.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Report("the screen buffer (" + std::to_string(width) + "x" + std::to_string(height) +
               ") cannot be drawn into on this device");
    }
#endif
}

void GlState::SetSamples(int samples) {
    if (samples == Samples) {
        return;
    }
    Samples = samples;
    // Before the first EnsureScreen there is nothing to remake; the stored count is used when the
    // buffers are created.
    if (ScreenFramebuffer != 0) {
        // Saved first because the members are zeroed next, which makes the size comparison in
        // EnsureScreen fail.
        const int width = ScreenWidth;
        const int height = ScreenHeight;
        ScreenWidth = ScreenHeight = 0; // remade with the new sample count
        EnsureScreen(width, height);
    }
}

// Call it after the drawing is done: with multisampling the result is a copy taken at this moment,
// and later draws do not appear in it.
GLuint GlState::ResolvedScreen() {
    if (Samples == 0) {
        return ScreenFramebuffer;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, ScreenFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, ResolveFramebuffer);
    // Resolving needs source and destination rectangles of the same size, so any scaling has to be
    // a separate step.
    glBlitFramebuffer(0, 0, ScreenWidth, ScreenHeight, 0, 0, ScreenWidth, ScreenHeight, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ResolveFramebuffer;
}

// Draw targets should be set through here: EnsureRenderTexture restores the recorded framebuffer
// and viewport after building a target in the middle of a draw.
void GlState::Bind(GLuint framebuffer, int width, int height) {
    BoundFramebuffer = framebuffer;
    ViewportWidth = width;
    ViewportHeight = height;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
}

void GlState::FreeScreen() {
    if (ResolveFramebuffer != 0) {
        glDeleteFramebuffers(1, &ResolveFramebuffer);
        glDeleteRenderbuffers(1, &ResolveColor);
        // Zeroed names tell EnsureScreen to create everything anew, even if it is asked for the
        // same size as before.
        ResolveFramebuffer = ResolveColor = 0;
    }
    if (ScreenFramebuffer != 0) {
        glDeleteFramebuffers(1, &ScreenFramebuffer);
        glDeleteRenderbuffers(1, &ScreenColor);
        glDeleteRenderbuffers(1, &ScreenDepth);
        ScreenFramebuffer = ScreenColor = ScreenDepth = 0;
    }
}
