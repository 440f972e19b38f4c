/*
 * Opens the device and carries each frame through it. Create checks the context and sets up the
 * parts; after that BeginFrame sizes an offscreen screen, Draw and Blit fill it or render
 * textures, and EndFrame copies it into the window and paces the device. The state and the cache
 * are handed to the drawing code with each call. Errors gather in the state until TakeErrors
 * empties it. The GL context must be current for the drawing calls and still be so when the
 * backend is destroyed.
 */
#include "engine/render/GlRenderBackend.h"

#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/internal/GlDrawing.h"
#include "engine/render/internal/GlResourceCache.h"
#include "engine/render/internal/GlShaderProgram.h"
#include "engine/render/internal/GlState.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

// The backend ties the pieces together: GlState (bound target, screen, errors), GlResourceCache (device
// copies, refreshed when a resource's version moves on), GlDrawing (sorted, instanced batches and blits).

struct GlRenderBackend::Impl {
    std::string Version;
    std::string Renderer;
    // False in a context without a window surface; EndFrame then has nothing to copy the screen
    // into.
    bool HasDefaultFramebuffer = false;
    bool WindowVisible = true;
    DeviceBudget Budget;
    // The request as it was made, before any limit, so that a later budget can grant more of it: 8
    // asked under a budget of 4 gives 4, and a budget of 8 then gives 8 if the device can.
    int AskedSamples = 0;

    GlState State;
    GlResourceCache Resources;
    GlDrawing Drawing;
    // The previous frame's end; a frame waits for it, so at most one frame is queued behind the one being
    // built. Without the wait nothing in a headless run ever blocks, and a software device keeps queueing
    // frames (with the memory each holds) for as long as it draws slower than the frames come.
    GLsync FrameFence = nullptr;
    // A page's glGetError waits for the GPU process: a page reads its errors once a second, not each frame.
    int FramesSinceErrorCheck = 0;
};

std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(std::string& error) {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // glGetString returns null when no context is current.
    if (version == nullptr) {
        error = "no current GL context: open a window first (headless: SDL_VIDEODRIVER=offscreen)";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->Version = version;
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    impl->Renderer = renderer != nullptr ? renderer : "unknown";
#if defined(__EMSCRIPTEN__)
    const bool desktop = false; // WebGL 2 is OpenGL ES 3.0
    const int glVersion = 30;
#else
    const bool desktop = epoxy_is_desktop_gl();
    const int glVersion = epoxy_gl_version();
#endif
    // Versions are ten times the major number plus the minor one: 3.3 is 33.
    if ((desktop && glVersion < 33) || (!desktop && glVersion < 30)) {
        error = "the GL context is " + impl->Version + "; drawing needs OpenGL 3.3 core or OpenGL ES 3.0";
        return nullptr;
    }

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Without a window surface framebuffer 0 is reported as undefined rather than complete.
    impl->HasDefaultFramebuffer = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // GAME_DEVICE_BUDGET=gpu draws a phone's filters on any device (screenshots of its look on llvmpipe).
    const char* setting = std::getenv("GAME_DEVICE_BUDGET");
    std::string budgetError;
    impl->Budget = DeviceBudget::Choose(impl->Renderer, setting != nullptr ? setting : "", budgetError);
    // A setting that cannot be used is logged but does not stop the backend from starting.
    if (!budgetError.empty()) {
        Log::Error(budgetError);
    }
    impl->Resources.CreateDefaults();
    impl->Resources.SetMaxAnisotropy(impl->Budget.MaxAnisotropy);
    impl->Drawing.Create(desktop ? ShaderDialect::Glsl330 : ShaderDialect::GlslEs300);

    // Errors raised by the setup above surface here, so a context that cannot do the basics is
    // refused before the first frame.
    impl->State.CollectGlErrors();
    if (!impl->State.Errors.empty()) {
        error = "the GL context fails its first calls: " + impl->State.Errors.front();
        return nullptr;
    }
    // The constructor is private, out of reach of std::make_unique.
    return std::unique_ptr<GlRenderBackend>(new GlRenderBackend(std::move(impl)));
}

GlRenderBackend::GlRenderBackend(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {
}

// The fence is null when no frame has ended, and in a page, where none is made. Everything here
// deletes GL objects, so the context must still be current.
GlRenderBackend::~GlRenderBackend() {
    if (mImpl->FrameFence != nullptr) {
        glDeleteSync(mImpl->FrameFence);
    }
    mImpl->Resources.Clear();
    mImpl->Drawing.Free();
    mImpl->State.FreeScreen();
}

std::string GlRenderBackend::Description() const {
    return mImpl->Version + " on " + mImpl->Renderer;
}
int GlRenderBackend::SetMultisampling(int samples) {
    mImpl->AskedSamples = samples;
#if defined(__EMSCRIPTEN__)
    // Not in a page: WebGL refuses the screen's blit from a multisampled buffer of ours.
    samples = 0;
#endif
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // The smaller of the device's and the budget's limit counts. Asking for 8 where the device
    // gives 16 and the budget 4 asks the state for 4; a negative request becomes 0.
    most = std::min(most, static_cast<GLint>(mImpl->Budget.MaxScreenSamples));
    mImpl->State.SetSamples(std::clamp(samples, 0, static_cast<int>(most)));
    return mImpl->State.Samples;
}

const DeviceBudget& GlRenderBackend::Budget() const {
    return mImpl->Budget;
}

// Takes effect at once: the cache gets the new anisotropy, and the original sample request is
// measured against the new limit.
void GlRenderBackend::SetBudget(const DeviceBudget& budget) {
    mImpl->Budget = budget;
    mImpl->Resources.SetMaxAnisotropy(budget.MaxAnisotropy);
    SetMultisampling(mImpl->AskedSamples);
}

float GlRenderBackend::Anisotropy() const {
    return mImpl->Resources.Anisotropy();
}

int GlRenderBackend::Multisampling() const {
    return mImpl->State.Samples;
}

void GlRenderBackend::SetWindowVisible(bool visible) noexcept {
    mImpl->WindowVisible = visible;
}

int GlRenderBackend::LargestScreenSide() const {
    GLint texture = 0, renderbuffer = 0;
    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    // With textures to 16384, renderbuffers to 8192 and a viewport of 16384 x 16384 the answer is
    // 8192, as the screen has to fit all of them.
    return std::min({texture, renderbuffer, viewport[0], viewport[1]});
}

ShaderDialect GlRenderBackend::Dialect() const {
    return mImpl->Drawing.Dialect();
}
RenderStats GlRenderBackend::Stats() const {
    return mImpl->Drawing.Stats();
}
DeviceResourceCounts GlRenderBackend::LiveResources() const {
    return mImpl->Resources.Counts();
}
int GlRenderBackend::ScreenWidth() const {
    return mImpl->State.ScreenWidth;
}
int GlRenderBackend::ScreenHeight() const {
    return mImpl->State.ScreenHeight;
}

// Hands over the list and leaves an empty one, so an error is returned once. In a page this does
// not ask GL, so an error shows up only after EndFrame's periodic check.
std::vector<std::string> GlRenderBackend::TakeErrors() {
#if !defined(__EMSCRIPTEN__)
    mImpl->State.CollectGlErrors();
#endif
    return std::exchange(mImpl->State.Errors, {});
}

void GlRenderBackend::BeginFrame(int screenWidth, int screenHeight) {
    // A minimised window can report a size of 0, which no framebuffer can have.
    mImpl->State.EnsureScreen(std::max(screenWidth, 1), std::max(screenHeight, 1));
    // The counts start again here, so after EndFrame they still describe the finished frame until
    // the next one begins.
    mImpl->Drawing.ResetStats();
}

void GlRenderBackend::Draw(const RenderView& view, std::span<const DrawItem> items) {
    mImpl->Drawing.Draw(view, items, mImpl->Resources, mImpl->State);
}

void GlRenderBackend::Blit(const Texture* source, RenderTexture* destination, const Material* material) {
    mImpl->Drawing.Blit(source, destination, material, mImpl->Resources, mImpl->State);
}

void GlRenderBackend::EndFrame() {
    Impl& m = *mImpl;
    if (m.WindowVisible && m.HasDefaultFramebuffer && m.State.ScreenFramebuffer != 0) {
        // The window needs one sample per pixel, so the resolved screen is read, not the
        // multisampled buffer. Both rectangles have the same size, so the pixels are copied one to
        // one. A scissor box would clip this copy; Draw switches its own off before returning.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m.State.ResolvedScreen());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, m.State.ScreenWidth, m.State.ScreenHeight, 0, 0, m.State.ScreenWidth,
                          m.State.ScreenHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    m.Resources.Purge();
#if defined(__EMSCRIPTEN__)
    // The browser paces a page's frames itself, and WebGL allows no waiting on a fence.
    glFlush();
    constexpr int kPageErrorCheckFrames = 60;
    // At 60 frames a second this comes to one check a second.
    if (++m.FramesSinceErrorCheck >= kPageErrorCheckFrames) {
        m.FramesSinceErrorCheck = 0;
        m.State.CollectGlErrors();
    }
#else
    // Stores this frame's fence and takes out the one before: the end of frame 5 waits for frame
    // 4. The first frame finds null and does not wait.
    const GLsync previous = std::exchange(m.FrameFence, glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
    glFlush();
    if (previous != nullptr) {
        constexpr GLuint64 kPatience = 10'000'000'000; // ns; a device that takes longer has hung
        // A timeout is reported and the frame loop goes on, the old fence being deleted either
        // way. A failed wait raises a GL error, which is collected below.
        if (glClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, kPatience) == GL_TIMEOUT_EXPIRED) {
            m.State.Report("the device has not finished a frame within 10 s");
        }
        glDeleteSync(previous);
    }
    m.State.CollectGlErrors();
#endif
}

void GlRenderBackend::Finish() {
    glFinish();
}

// Blocks until the device has drawn what is being read, so it is costly inside a running frame.
// Rows come bottom first, as GL counts them.
std::shared_ptr<Texture2D> GlRenderBackend::ReadPixels(const RenderTexture* source) {
    Impl& m = *mImpl;
    int width = m.State.ScreenWidth;
    int height = m.State.ScreenHeight;
    if (source == nullptr) {
        m.State.EnsureScreen(std::max(width, 1), std::max(height, 1));
        // glReadPixels cannot read a multisampled framebuffer, so the samples are resolved first.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m.State.ResolvedScreen());
    } else {
        const GlTexture& e = m.Resources.EnsureRenderTexture(*source, m.State);
        width = e.Width;
        height = e.Height;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, e.Framebuffer);
    }
    auto image = std::make_shared<Texture2D>(width, height);
    image->Name = source != nullptr ? source->Name : "Screen";
    // RGBA pixels take 4 bytes, so a row is a multiple of 4 and gets no padding: 3 pixels are 12
    // bytes. The image can be filled as one tight block.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image->MutablePixels().data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return image;
}

bool GlRenderBackend::CopyTexture(const Texture& source, Texture2D& destination) {
    if (const auto* cpu = dynamic_cast<const Texture2D*>(&source)) {
        // The copy's upload at its next use carries the pixels to the device.
        return Texture2D::Copy(*cpu, destination);
    }
    // Whatever is not a Texture2D is taken to be a RenderTexture, unchecked; a third kind of
    // texture would need its own branch above.
    const auto& target = static_cast<const RenderTexture&>(source);
    // Nothing is scaled: a different size returns false and leaves the destination untouched.
    if (target.Width() != destination.Width() || target.Height() != destination.Height()) {
        return false;
    }
    const GlTexture& e = mImpl->Resources.EnsureRenderTexture(target, mImpl->State);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, e.Framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, e.Width, e.Height, GL_RGBA, GL_UNSIGNED_BYTE, destination.MutablePixels().data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    destination.Apply();
    return true;
}

// Builds the program apart from the cache and deletes it again, so a check leaves nothing behind
// for drawing. The log is returned only on failure; warnings from a successful build are dropped.
std::string GlRenderBackend::CheckShader(const Shader& shader, ShaderDialect dialect) {
    std::string log;
    const GLuint program = GlBuildProgram(shader, dialect, log);
    if (program == 0) {
        return shader.File() + ": " + log;
    }
    glDeleteProgram(program);
    return {};
}
