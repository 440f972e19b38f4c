#include "engine/render/Camera.h"

#include "engine/core/Scene.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <vector>

namespace {
// Enabled main cameras, most recently enabled last.
struct MainCameras : SceneService {
    std::vector<Handle<Camera>> stack;
};
} // namespace

GAME_REGISTER_COMPONENT(Camera);

void Camera::Reflect(Fields& f) {
    f.Add("FieldOfView", &Camera::FieldOfView);
    f.Add("NearClip", &Camera::NearClip);
    f.Add("FarClip", &Camera::FarClip);
    f.Add("ClearColor", &Camera::ClearColor);
    f.Add("IsMain", &Camera::IsMain);
    f.Add("Depth", &Camera::Depth);
    f.Add("DepthTextureMode", &Camera::DepthTextureMode);
}

Camera* Camera::Main() {
    Scene* scene = Scene::CurrentOrNull();
    if (!scene) return nullptr;
    auto* cams = scene->FindService<MainCameras>();
    if (!cams) return nullptr;
    for (auto it = cams->stack.rbegin(); it != cams->stack.rend(); ++it)
        if (Camera* c = it->Get(); c && c->IsActiveAndEnabled() && c->IsMain) return c;
    return nullptr;
}

void Camera::OnEnable() {
    auto& cams = GetScene().Service<MainCameras>().stack;
    std::erase(cams, Handle<Camera>(this));
    cams.push_back(Handle<Camera>(this));
}

void Camera::OnDisable() {
    if (auto* cams = GetScene().FindService<MainCameras>()) std::erase(cams->stack, Handle<Camera>(this));
}

Vec2 Camera::PixelSize() const { return GetScene().ScreenSize(); }

glm::mat4 Camera::ViewMatrix() const {
    const Node& n = GetNode();
    const Vec3 eye = n.Position();
    // Our cameras look along their forward (+z); GL looks along -z, so flip.
    return glm::lookAt(glm::vec3(eye), glm::vec3(eye + n.Forward()), glm::vec3(n.Up()));
}

glm::mat4 Camera::ProjectionMatrix() const {
    const Vec2 size = PixelSize();
    const float aspect = size.y > 0 ? size.x / size.y : 1.0f;
    return glm::perspective(FieldOfView * math::Deg2Rad, aspect, NearClip, FarClip);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const glm::vec4 clip = ProjectionMatrix() * ViewMatrix() * glm::vec4(glm::vec3(world), 1.0f);
    const Vec2 size = PixelSize();
    const float depth = Vec3::Dot(world - GetNode().Position(), GetNode().Forward());
    if (clip.w == 0) return {0, 0, depth};
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * size.x, (ndc.y * 0.5f + 0.5f) * size.y, depth};
}
