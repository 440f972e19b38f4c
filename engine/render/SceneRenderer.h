#pragma once
// Draws a scene every frame: each active, enabled camera (by Depth, then enabling order) draws every
// active, enabled renderer and billboard source that may fall within its view, into its target texture or
// the screen, behind them its sky when it clears to one, then runs the post-render passes on its object;
// then the screen overlays draw over the screen. Made by the first renderer or camera; draws nothing until
// a backend is set, so simulation runs need no device.

#include "engine/core/Scene.h"
#include "engine/render/BillboardSource.h"
#include "engine/render/RenderBackend.h"

#include <memory>
#include <vector>

class Camera;
class Frustum;
class Material;
class Mesh;
class RenderTexture;
class Renderer;
class ScreenOverlay;

class SceneRenderer : public SceneSystem {
public:
    explicit SceneRenderer(Scene& scene);
    ~SceneRenderer() override;

    /// The device to draw with, shared with whoever owns the window; null goes back to drawing nothing.
    void SetBackend(std::shared_ptr<RenderBackend> backend);
    [[nodiscard]] RenderBackend& Backend() const noexcept { return *mBackend; }
    /// Off: frames are simulated but not drawn (a headless run that wants only its last frame's picture).
    void SetDrawing(bool drawing) noexcept { mDrawing = drawing; }

    // The light of every lit shader
    Vec3 LightDirection = Vec3(0.3f, -1.0f, 0.6f).Normalized(); ///< the way the light travels
    Rgba LightColor = Rgba::White();
    Rgba AmbientColor = {0.45f, 0.45f, 0.5f, 1.0f};

    // Registration, by the components themselves while they are enabled
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    void AddBillboards(BillboardSource& source);
    void RemoveBillboards(BillboardSource& source);
    /// Drawn after every camera, in the order added.
    void AddOverlay(ScreenOverlay& overlay);
    void RemoveOverlay(ScreenOverlay& overlay);
    [[nodiscard]] std::size_t RendererCount() const noexcept { return mRenderers.size(); }

    /// The view a camera draws with this frame.
    [[nodiscard]] RenderView ViewOf(const Camera& camera);
    /// What a camera clearing to the sky draws behind the scene: its own sky material, else one of the
    /// "Sky" shader; null when that shader is missing (reported once).
    [[nodiscard]] const Material* SkyOf(const Camera& camera);

    /// Whether Render and EndFrame time themselves for CpuSeconds. Off by default: in a page each clock read
    /// is a call out to the browser, four a frame.
    void SetTimed(bool timed) noexcept { mTimed = timed; }
    /// Main-thread seconds the latest frame spent drawing (Render and EndFrame), while timed.
    [[nodiscard]] double CpuSeconds() const noexcept { return mRenderSeconds + mEndSeconds; }

    [[nodiscard]] SystemRank Rank() const noexcept override { return SystemRank::Rendering; }
    void Render() override;
    void EndFrame() override;

private:
    friend class Renderer;
    void addRenderer(Renderer& renderer);
    void removeRenderer(Renderer& renderer);
    void drawCamera(Camera& camera);
    void appendBillboards(const Quat& facing, const Frustum& frustum);
    std::shared_ptr<RenderTexture> takeTemporary(int width, int height);

    Scene& mScene;
    std::shared_ptr<RenderBackend> mBackend;
    std::vector<Renderer*> mRenderers; // enabling order, but a removal moves the last one into the gap
    std::vector<Camera*> mCameras;     // enabling order
    std::vector<BillboardSource*> mBillboardSources;
    std::vector<ScreenOverlay*> mOverlays;
    std::shared_ptr<Mesh> mQuad; // billboards
    std::shared_ptr<Mesh> mScreenQuad;
    std::shared_ptr<Material> mDefaultSky;
    bool mDefaultSkyTried = false;
    bool mDrawing = true;

    // Scratch kept between frames so steady frames allocate nothing.
    std::vector<DrawItem> mItems;     // every renderer's, once a frame
    std::vector<DrawItem> mViewItems; // what one camera sees
    std::vector<Camera*> mFrameCameras;
    std::vector<Component*> mPasses;
    std::vector<Billboard> mBillboards;
    std::vector<std::shared_ptr<RenderTexture>> mTemporaries; // free for reuse
    std::vector<std::shared_ptr<RenderTexture>> mInUse;
    bool mTimed = false;
    double mRenderSeconds = 0;
    double mEndSeconds = 0;
};
