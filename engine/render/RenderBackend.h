#pragma once
// The device side of drawing: turns the CPU render model into pixels. One GL implementation and one that
// draws nothing, for pure simulation.

#include "engine/render/RenderView.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

class Material;
class RenderTexture;
class Texture;
class Texture2D;

struct RenderStats {
    int DrawCalls = 0;
    int Instances = 0;
    long long Triangles = 0;
};

/// Device copies a backend holds right now, for leak checks: they follow the CPU resources alive.
struct DeviceResourceCounts {
    int Meshes = 0;
    int Textures = 0; ///< textures and render targets
    int Programs = 0;
    friend bool operator==(const DeviceResourceCounts&, const DeviceResourceCounts&) = default;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    RenderBackend() = default;
    RenderBackend(const RenderBackend&) = delete;
    RenderBackend& operator=(const RenderBackend&) = delete;

    /// "null", or the GL version and renderer.
    [[nodiscard]] virtual std::string Description() const = 0;

    // Frame
    /// Starts a frame on a screen of that many pixels (the window's drawable size) and resets Stats().
    virtual void BeginFrame(int screenWidth, int screenHeight) = 0;
    /// Clears the view's target as it asks and draws the items. Opaque items are grouped so that items
    /// sharing mesh, shader and textures become one instanced draw; transparent ones follow, far to near.
    virtual void Draw(const RenderView& view, std::span<const DrawItem> items) = 0;
    /// Full-screen pass over `destination` (null: the screen): `source` drawn through `material`, or
    /// copied when `material` is null. The source is "_MainTex"; when it is a render texture with depth,
    /// its depth is "_CameraDepthTexture". Source and destination must differ.
    virtual void Blit(const Texture* source, RenderTexture* destination, const Material* material) = 0;
    /// Shows the screen in the window and frees the device copies of resources that are gone.
    virtual void EndFrame() = 0;
    /// Waits until the device has drawn everything asked so far (for measurements).
    virtual void Finish() {}

    // Pixels
    /// The pixels of a render texture (null: the screen) as a new CPU texture; null when nothing is drawn.
    [[nodiscard]] virtual std::shared_ptr<Texture2D> ReadPixels(const RenderTexture* source) = 0;
    /// Device copy into a CPU texture of the same size; the CPU pixels are copied too. False on a size
    /// mismatch, or when the source's pixels are on a device this backend does not have.
    virtual bool CopyTexture(const Texture& source, Texture2D& destination) = 0;

    [[nodiscard]] virtual RenderStats Stats() const = 0;
    [[nodiscard]] virtual DeviceResourceCounts LiveResources() const { return {}; }
    [[nodiscard]] virtual int ScreenWidth() const = 0;
    [[nodiscard]] virtual int ScreenHeight() const = 0;
    /// Problems met since the last call (shader build errors, device errors), each reported once.
    [[nodiscard]] virtual std::vector<std::string> TakeErrors() = 0;
};
