#pragma once
// The render backend on OpenGL 3.3 core or OpenGL ES 3.0 (the WebGL2 subset of calls only).

#include "engine/render/DeviceBudget.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Shader.h"

#include <memory>
#include <string>

class GlRenderBackend final : public RenderBackend {
public:
    /// Needs a current GL context (the window makes one). Null, with `error` saying why, when there is
    /// no context or it is older than GL 3.3 / GLES 3.0.
    [[nodiscard]] static std::unique_ptr<GlRenderBackend> Create(std::string& error);
    ~GlRenderBackend() override;

    [[nodiscard]] std::string Description() const override;
    void BeginFrame(int screenWidth, int screenHeight) override;
    void Draw(const RenderView& view, std::span<const DrawItem> items) override;
    void Blit(const Texture* source, RenderTexture* destination, const Material* material) override;
    void EndFrame() override;
    void Finish() override;
    [[nodiscard]] std::shared_ptr<Texture2D> ReadPixels(const RenderTexture* source) override;
    bool CopyTexture(const Texture& source, Texture2D& destination) override;
    [[nodiscard]] RenderStats Stats() const override;
    [[nodiscard]] DeviceResourceCounts LiveResources() const override;
    [[nodiscard]] int ScreenWidth() const override;
    [[nodiscard]] int ScreenHeight() const override;
    [[nodiscard]] std::vector<std::string> TakeErrors() override;

    /// Whether EndFrame copies the screen into the window (on by default). A hidden window shows nothing, and
    /// on a software device the copy costs as much as a third of a frame; screenshots read the screen itself.
    void SetWindowVisible(bool visible) noexcept;

    /// Draws the screen with `samples` per pixel (0: no multisampling, the default), as many as the device
    /// gives and its budget allows; returns the count in use. Render textures are never multisampled.
    int SetMultisampling(int samples);
    [[nodiscard]] int Multisampling() const;

    /// What this device is judged to afford, from its renderer's name.
    [[nodiscard]] const DeviceBudget& Budget() const;
    /// Draws within `budget` from now on, instead of the one judged from the device (measurements of
    /// one device's look or cost on another); the multisampling asked for last is applied again.
    void SetBudget(const DeviceBudget& budget);
    /// The anisotropy trilinear textures are filtered with (1: none): the device's and the budget's least.
    [[nodiscard]] float Anisotropy() const;

    /// The longest side, in pixels, of a screen this device draws: the least of its largest texture,
    /// renderbuffer and viewport.
    [[nodiscard]] int LargestScreenSide() const;

    /// The dialect shaders are built in for this context.
    [[nodiscard]] ShaderDialect Dialect() const;
    /// Builds `shader` in `dialect` at once (a desktop context also builds GLSL ES 300); empty when it
    /// compiles and links, else the file name and the compiler's log.
    [[nodiscard]] std::string CheckShader(const Shader& shader, ShaderDialect dialect);

private:
    struct Impl;
    explicit GlRenderBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> mImpl;
};
