/*
 * Keeps track of a scene's enabled cameras and derives their matrices. Enabling a camera puts it
 * on a per-scene stack, which Main searches, and registers it with the scene's renderer; disabling
 * undoes both. The matrices are worked out anew at each call from the node, the fields and the
 * target's size, so a change shows at once.
 */
#include "engine/render/Camera.h"

#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderView.h"
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <vector>

namespace {
// Enabled main cameras, most recently enabled last.
struct MainCameras : SceneService {
    // Holds cameras whatever their IsMain says, since the flag is tested only when Main searches.
    std::vector<Handle<Camera>> stack;
};
} // namespace

void Camera::Reflect(Fields& f) {
    f.Add("FieldOfView", &Camera::FieldOfView);
    f.Add("NearClip", &Camera::NearClip);
    f.Add("FarClip", &Camera::FarClip);
    f.Add("ClearFlags", &Camera::ClearFlags);
    f.Add("ClearColor", &Camera::ClearColor);
    f.Add("SkyMaterial", &Camera::SkyMaterial);
    f.Add("FogStart", &Camera::FogStart);
    f.Add("FogEnd", &Camera::FogEnd);
    f.Add("IsMain", &Camera::IsMain);
    f.Add("Depth", &Camera::Depth);
    f.Add("DepthTextureMode", &Camera::DepthTextureMode);
    f.Add("TargetTexture", &Camera::TargetTexture);
}

Camera* Camera::Main() {
    Scene* scene = Scene::CurrentOrNull();
    if (!scene) return nullptr;
    auto* cams = scene->FindService<MainCameras>();
    if (!cams) return nullptr;
    // From the back, so the latest enabled camera wins. One whose IsMain was cleared is passed
    // over but keeps its place for when it is set again.
    for (auto it = cams->stack.rbegin(); it != cams->stack.rend(); ++it)
        if (Camera* c = it->Get(); c && c->IsActiveAndEnabled() && c->IsMain) return c;
    return nullptr;
}

void Camera::OnEnable() {
    auto& cams = GetScene().Service<MainCameras>().stack;
    // Taken out first, so a camera is listed once and moves to the end.
    std::erase(cams, Handle<Camera>(this));
    cams.push_back(Handle<Camera>(this));
    GetScene().Service<SceneRenderer>().AddCamera(*this);
}

void Camera::OnDisable() {
    // Only looks the services up, so one that is absent is passed over.
    if (auto* cams = GetScene().FindService<MainCameras>()) std::erase(cams->stack, Handle<Camera>(this));
    if (auto* renderer = GetScene().FindService<SceneRenderer>()) renderer->RemoveCamera(*this);
}

Vec2 Camera::PixelSize() const {
    if (TargetTexture)
        return {static_cast<float>(TargetTexture->Width()), static_cast<float>(TargetTexture->Height())};
    return GetScene().ScreenSize();
}

glm::mat4 Camera::ViewMatrix() const {
    const Node& n = GetNode();
    return RenderView::ViewMatrix(n.Position(), n.Rotation());
}

glm::mat4 Camera::ProjectionMatrix() const {
    const Vec2 size = PixelSize();
    // A 540 x 960 target gives 0.5625; a height of 0 gives 1 instead of a division by zero.
    const float aspect = size.y > 0 ? size.x / size.y : 1.0f;
    return RenderView::Perspective(FieldOfView, aspect, NearClip, FarClip);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    RenderView view;
    view.View = ViewMatrix();
    view.Projection = ProjectionMatrix();
    const Vec2 size = PixelSize();
    return view.WorldToScreenPoint(world, size.x, size.y);
}
