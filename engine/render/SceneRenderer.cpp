/*
 * Keeps lists of the renderers, cameras, billboard sources and overlays in a scene and turns them
 * into backend draw calls once a frame. Render gathers the draw items of all renderers once, then
 * hands each active camera, lowest Depth first, to drawCamera, which filters that shared list
 * against the camera's own view, adds billboards and sky, and submits the result. A camera with
 * post-render passes draws into a pooled texture, and the passes carry the image on to the real
 * target. EndFrame must follow Render to close the frame on the backend.
 */
#include "engine/render/SceneRenderer.h"

#include "engine/assets/ResourceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/PostRenderPass.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenOverlay.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <chrono>
#include <optional>

namespace {

using TimedStart = std::optional<std::chrono::steady_clock::time_point>;

// An empty start means timing is off: the clock is not read here, and secondsSince then returns 0
// without reading it either.
TimedStart startTiming(bool timed) {
    return timed ? TimedStart(std::chrono::steady_clock::now()) : std::nullopt;
}

double secondsSince(const TimedStart& start) {
    return start ? std::chrono::duration<double>(std::chrono::steady_clock::now() - *start).count() : 0.0;
}

} // namespace

// Starting with a null backend keeps mBackend non-null from the outset, so the drawing code and
// Backend() dereference it without a check.
SceneRenderer::SceneRenderer(Scene& scene) : mScene(scene), mBackend(std::make_shared<NullRenderBackend>()) {
    // Facing -z, towards a camera that looks along its +z.
    mQuad = std::make_shared<Mesh>();
    mQuad->Name = "Billboard";
    // One unit wide and centred on the origin, so scaling by a billboard's Size gives a square
    // with sides of that length, turning about its middle.
    mQuad->SetGeometry({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}},
                       {Vec3::Back(), Vec3::Back(), Vec3::Back(), Vec3::Back()},
                       {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {0, 1, 2, 0, 2, 3});
    // The sky's shader places it on the far plane itself, whatever the camera.
    mScreenQuad = std::make_shared<Mesh>();
    mScreenQuad->Name = "Sky quad";
    mScreenQuad->SetGeometry({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, {},
                             {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 1, 2, 0, 2, 3});
}

// Renderers may outlive this object; resetting their index marks them as unregistered, so
// addRenderer does not mistake them for registered ones later.
SceneRenderer::~SceneRenderer() {
    for (Renderer* r : mRenderers) {
        r->mRegistryIndex = SIZE_MAX;
    }
}

void SceneRenderer::SetBackend(std::shared_ptr<RenderBackend> backend) {
    mBackend = backend ? std::move(backend) : std::make_shared<NullRenderBackend>();
    // The pooled textures were used with the previous backend, so the next camera with passes
    // makes new ones.
    mTemporaries.clear();
}

// ---- registration ----

void SceneRenderer::addRenderer(Renderer& renderer) {
    // The index doubles as the registered flag: SIZE_MAX means not in the list, so adding twice is
    // harmless.
    if (renderer.mRegistryIndex != SIZE_MAX) {
        return;
    }
    renderer.mRegistryIndex = mRenderers.size();
    mRenderers.push_back(&renderer);
}

// Removes in constant time by moving the last entry into the gap. Removing B from A, B, C, D
// leaves A, D, C, with D's index changed from 3 to 1. A renderer that is not in this list is
// ignored.
void SceneRenderer::removeRenderer(Renderer& renderer) {
    const std::size_t index = renderer.mRegistryIndex;
    if (index == SIZE_MAX || index >= mRenderers.size() || mRenderers[index] != &renderer) {
        return;
    }
    mRenderers[index] = mRenderers.back();
    mRenderers[index]->mRegistryIndex = index;
    mRenderers.pop_back();
    // Must come after the moved entry's index is written: when the renderer is itself the last
    // entry, that write lands on it and would leave it looking registered.
    renderer.mRegistryIndex = SIZE_MAX;
}

void SceneRenderer::AddCamera(Camera& camera) {
    if (std::find(mCameras.begin(), mCameras.end(), &camera) == mCameras.end()) {
        mCameras.push_back(&camera);
    }
}

void SceneRenderer::RemoveCamera(Camera& camera) {
    // Erasing keeps the others in order, which decides who draws first among cameras of equal
    // Depth.
    std::erase(mCameras, &camera);
}

void SceneRenderer::AddBillboards(BillboardSource& source) {
    if (std::find(mBillboardSources.begin(), mBillboardSources.end(), &source) == mBillboardSources.end()) {
        mBillboardSources.push_back(&source);
    }
}

void SceneRenderer::RemoveBillboards(BillboardSource& source) {
    std::erase(mBillboardSources, &source);
}

void SceneRenderer::AddOverlay(ScreenOverlay& overlay) {
    if (std::find(mOverlays.begin(), mOverlays.end(), &overlay) == mOverlays.end()) {
        mOverlays.push_back(&overlay);
    }
}

void SceneRenderer::RemoveOverlay(ScreenOverlay& overlay) {
    std::erase(mOverlays, &overlay);
}

// ---- drawing ----

const Material* SceneRenderer::SkyOf(const Camera& camera) {
    if (camera.SkyMaterial) {
        return camera.SkyMaterial.get();
    }
    // The tried flag is set before the lookup, so after a failure later calls return null without
    // searching again.
    if (!mDefaultSky && !mDefaultSkyTried) {
        mDefaultSkyTried = true; // a missing shader is reported once
        if (std::shared_ptr<const Shader> shader = Shader::Find("Sky", mScene.Service<ResourceStore>())) {
            mDefaultSky = std::make_shared<Material>(std::move(shader));
            mDefaultSky->Name = "Default sky";
        }
    }
    return mDefaultSky.get();
}

// Builds a fresh view from the camera's current state and this object's light; drawCamera may then
// redirect the target without touching the camera.
RenderView SceneRenderer::ViewOf(const Camera& camera) {
    RenderView view;
    view.Position = camera.GetNode().Position();
    view.View = camera.ViewMatrix();
    view.Projection = camera.ProjectionMatrix();
    view.Near = camera.NearClip;
    view.Far = camera.FarClip;
    view.Background = camera.ClearColor;
    // Both ends take the clear colour first, so fog fades to one flat colour unless the sky case
    // below finds a material to replace them.
    view.BackgroundBottom = camera.ClearColor;
    view.BackgroundTop = camera.ClearColor;
    switch (camera.ClearFlags) {
    case CameraClear::SolidColor:
        view.Clear = ClearMode::ColorAndDepth;
        break;
    case CameraClear::DepthOnly:
        view.Clear = ClearMode::DepthOnly;
        break;
    case CameraClear::Nothing:
        view.Clear = ClearMode::None;
        break;
    case CameraClear::Sky:
        view.Clear = ClearMode::ColorAndDepth;
        if (const Material* sky = SkyOf(camera)) {
            view.BackgroundBottom = sky->GetColor("_BottomColor");
            view.BackgroundTop = sky->GetColor("_TopColor");
            view.Background = view.BackgroundBottom;
        }
        break;
    }
    view.FogStart = camera.FogStart;
    view.FogEnd = camera.FogEnd;
    view.Target = camera.TargetTexture.get();
    view.LightDirection = LightDirection;
    view.LightColor = LightColor;
    view.AmbientColor = AmbientColor;
    view.Time = mScene.GetClock().GameTime();
    return view;
}

void SceneRenderer::Render() {
    if (!mDrawing) return;
    const TimedStart start = startTiming(mTimed);
    const Vec2 screen = mScene.ScreenSize();
    mBackend->BeginFrame(static_cast<int>(screen.x), static_cast<int>(screen.y));

    mItems.clear();
    // Looping by index with the size read each time stays valid if a renderer registers another
    // during its call, which may reallocate the list.
    for (std::size_t i = 0; i < mRenderers.size(); ++i) {
        Renderer& renderer = *mRenderers[i];
        mScene.Guard(renderer, "AppendDrawItems", [&] { renderer.AppendDrawItems(mItems); });
    }
    // Items without a mesh or a material draw nothing; dropping them here spares every camera the checks.
    std::erase_if(mItems,
                  [](const DrawItem& item) { return item.Geometry == nullptr || item.Surface == nullptr; });

    // Sorting a separate list leaves mCameras in enabling order, which the stable sort relies on
    // to break ties.
    mFrameCameras.clear();
    for (Camera* camera : mCameras) {
        if (camera->IsActiveAndEnabled()) {
            mFrameCameras.push_back(camera);
        }
    }
    // Insertion sort: stable like std::stable_sort, without its temporary buffer every frame.
    for (std::size_t i = 1; i < mFrameCameras.size(); ++i) {
        // The strict comparison never swaps equal depths: cameras A, B, C with depths 1, 0, 1 end
        // up as B, A, C.
        for (std::size_t j = i; j > 0 && mFrameCameras[j]->Depth < mFrameCameras[j - 1]->Depth; --j) {
            std::swap(mFrameCameras[j], mFrameCameras[j - 1]);
        }
    }
    for (Camera* camera : mFrameCameras) {
        drawCamera(*camera);
    }
    // DrawOverlay must not add or remove overlays, since changing the list would invalidate this
    // loop.
    for (ScreenOverlay* overlay : mOverlays) {
        overlay->DrawOverlay(*mBackend);
    }
    mRenderSeconds = secondsSince(start);
}

void SceneRenderer::drawCamera(Camera& camera) {
    RenderView view = ViewOf(camera);
    // Remembered before view.Target is redirected, because the last pass has to write here; null
    // stands for the screen.
    RenderTexture* const finalTarget = view.Target;

    mPasses.clear();
    for (const auto& component : camera.GetSceneObject().Components()) {
        // Passes run in the order of the components on the object, and disabled ones are left out.
        if (component->Enabled() && dynamic_cast<PostRenderPass*>(component.get()) != nullptr) {
            mPasses.push_back(component.get());
        }
    }
    // With passes the camera draws into a texture of its own, whose depth the passes can read.
    std::shared_ptr<RenderTexture> image;
    if (!mPasses.empty()) {
        const int width = finalTarget != nullptr ? finalTarget->Width() : mBackend->ScreenWidth();
        const int height = finalTarget != nullptr ? finalTarget->Height() : mBackend->ScreenHeight();
        image = takeTemporary(width, height);
        view.Target = image.get();
    }

    // What the camera cannot see costs the device vertex work all the same: leave it out here.
    const Frustum frustum(view.Projection * view.View);
    // Past the fog's end a surface takes the colour of what is behind it, which a cleared target already
    // shows: such items need not be drawn at all.
    const bool fogHides = view.FogEnd > view.FogStart && (camera.ClearFlags == CameraClear::Sky ||
                                                          camera.ClearFlags == CameraClear::SolidColor);
    // A mesh with stand-ins in less detail is drawn as the one its width on the screen calls for; only a
    // perspective camera's sizes shrink with distance.
    const bool perspective = view.Projection[2][3] != 0.0f;
    const int targetHeight = view.Target != nullptr ? view.Target->Height() : mBackend->ScreenHeight();
    // Pixels covered by one unit at distance 1: a target 1000 high with a vertical projection
    // scale of 1 (a 90 degree field of view) gives 500.
    const float pixelsAtUnitDistance = 0.5f * static_cast<float>(targetHeight) * view.Projection[1][1];
    mViewItems.clear();
    for (const DrawItem& item : mItems) {
        const MeshBounds& bounds = item.Geometry->Bounds();
        const glm::vec3 centre = item.Model * glm::vec4(0.5f * (bounds.Min + bounds.Max), 1.0f);
        const float scaleX = glm::length(glm::vec3(item.Model[0]));
        const float scaleZ = glm::length(glm::vec3(item.Model[2]));
        // The largest axis scale keeps the bounding sphere around the mesh under uneven scaling. A
        // 2 x 2 x 2 box scaled by 1, 3, 1 has radius 1.73 * 3, about 5.2: too large at worst, so
        // nothing visible is culled for it.
        const float scale = std::max({scaleX, glm::length(glm::vec3(item.Model[1])), scaleZ});
        const float radius = 0.5f * glm::length(bounds.Max - bounds.Min) * scale;
        if (!frustum.MayContain(centre, radius)) {
            continue;
        }
        const float distance = glm::distance(centre, glm::vec3(view.Position));
        // Tests the sphere's nearest point. With FogEnd 100 and distance 104, a radius of 3 gives
        // 101 and is skipped, while a radius of 5 gives 99 and is drawn.
        if (fogHides && distance - radius > view.FogEnd) {
            continue;
        }
        // The item is copied so that choosing a detail level below changes this view alone; mItems
        // is shared by all cameras of the frame.
        mViewItems.push_back(item);
        // A distance of zero would divide by zero below, so such an item keeps its full mesh.
        if (perspective && distance > 0.0f) {
            const float width =
                std::max(bounds.Max.x - bounds.Min.x, bounds.Max.z - bounds.Min.z) * std::max(scaleX, scaleZ);
            // A mesh 2 units wide at distance 20, with 500 pixels per unit at distance 1, asks for
            // the level suited to 2 * 500 / 20 = 50 pixels.
            mViewItems.back().Geometry = &item.Geometry->AtPixels(width * pixelsAtUnitDistance / distance);
        }
    }
    appendBillboards(camera.GetNode().Rotation(), frustum);
    if (camera.ClearFlags == CameraClear::Sky) {
        if (const Material* sky = SkyOf(camera)) {
            // Added directly, without the frustum and fog tests, since its position in the world
            // means nothing.
            mViewItems.push_back({mScreenQuad.get(), sky, glm::mat4(1.0f), Rgba::White()});
        }
    }
    mBackend->Draw(view, mViewItems);

    // Each pass reads the image the previous step wrote. With two passes the camera draws into A,
    // the first pass goes from A to B, and the second from B to the final target.
    for (std::size_t i = 0; i < mPasses.size(); ++i) {
        const bool last = i + 1 == mPasses.size();
        std::shared_ptr<RenderTexture> next = last ? nullptr : takeTemporary(image->Width(), image->Height());
        RenderTexture* destination = last ? finalTarget : next.get();
        Component& component = *mPasses[i];
        // Cannot be null: only components that passed this same cast were put in mPasses.
        auto* pass = dynamic_cast<PostRenderPass*>(&component);
        mScene.Guard(component, "OnRenderImage", [&] { pass->OnRenderImage(*image, destination); });
        if (!last) {
            image = std::move(next);
        }
    }
    // Textures return to the pool only after the last pass, so takeTemporary cannot hand out one
    // that is still being read. A camera with three passes uses three.
    for (auto& texture : mInUse) {
        mTemporaries.push_back(std::move(texture));
    }
    mInUse.clear();
}

// Gives every quad the camera's rotation, so all lie parallel to the image plane rather than each
// turning towards the camera's position.
void SceneRenderer::appendBillboards(const Quat& facing, const Frustum& frustum) {
    const glm::mat4 turn = glm::mat4_cast(facing);
    for (const BillboardSource* source : mBillboardSources) {
        const Material* material = source->BillboardMaterial();
        if (material == nullptr) {
            continue;
        }
        mBillboards.clear();
        source->CollectBillboards(mBillboards);
        for (const Billboard& b : mBillboards) {
            // Half the diagonal of a unit square is about 0.7071, rounded up so the sphere covers
            // the corners at any spin: Size 2 gives 1.42 against 1.414.
            if (!frustum.MayContain(b.Position, 0.71f * b.Size)) {
                continue;
            }
            glm::mat4 model = glm::translate(glm::mat4(1.0f), glm::vec3(b.Position)) * turn;
            // Transforms apply to the quad last to first: scale, spin about its own z axis, turn
            // to the camera, then move. Spinning before the turn keeps the spin within the image
            // plane.
            model = glm::rotate(model, b.Rotation * math::Deg2Rad, glm::vec3(0, 0, 1));
            model = glm::scale(model, glm::vec3(b.Size));
            mViewItems.push_back({mQuad.get(), material, model, b.Color});
        }
    }
}

// Reuses a free texture only when its size matches exactly, else makes one with a 24-bit depth
// buffer that passes can sample.
std::shared_ptr<RenderTexture> SceneRenderer::takeTemporary(int width, int height) {
    auto it = std::find_if(mTemporaries.begin(), mTemporaries.end(),
                           [&](const auto& t) { return t->Width() == width && t->Height() == height; });
    std::shared_ptr<RenderTexture> texture;
    if (it != mTemporaries.end()) {
        texture = std::move(*it);
        mTemporaries.erase(it);
    } else {
        texture =
            std::make_shared<RenderTexture>(RenderTextureDesc{width, height, RenderTextureFormat::Rgba8, 24});
        texture->Name = "Camera image";
    }
    // Held here until drawCamera ends, which also keeps the texture alive when a pass step
    // replaces its own pointer.
    mInUse.push_back(texture);
    return texture;
}

void SceneRenderer::EndFrame() {
    // The same switch guards Render, so the backend's BeginFrame and EndFrame stay paired as long
    // as SetDrawing is not changed between the two.
    if (!mDrawing) return;
    const TimedStart start = startTiming(mTimed);
    mBackend->EndFrame();
    mEndSeconds = secondsSince(start);
}
