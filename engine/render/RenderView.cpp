/*
 * Builds view and projection matrices for a camera that looks along its own +z, and maps world
 * points to pixels with them.
 */
#include "engine/render/RenderView.h"

#include <glm/gtc/matrix_transform.hpp>

glm::mat4 RenderView::ViewMatrix(const Vec3& position, const Quat& rotation) {
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), glm::vec3(position)) * glm::mat4_cast(rotation);
    // GL looks down -z; ours look down +z, so the view mirrors z. Backends cull by the mirrored winding.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

glm::mat4 RenderView::LookAt(const Vec3& eye, const Vec3& target, const Vec3& up) {
    return ViewMatrix(eye, math::QuatLookRotation(target - eye, up));
}

glm::mat4 RenderView::Perspective(float fovY, float aspect, float near, float far) {
    return glm::perspective(fovY * math::Deg2Rad, aspect, near, far);
}

glm::mat4 RenderView::Orthographic(float left, float right, float bottom, float top, float near, float far) {
    return glm::ortho(left, right, bottom, top, near, far);
}

Vec3 RenderView::WorldToScreenPoint(const Vec3& world, float width, float height) const {
    const glm::vec4 eye = View * glm::vec4(glm::vec3(world), 1.0f);
    const glm::vec4 clip = Projection * eye;
    // Under a perspective projection w is 0 for a point in the camera's own plane, where the
    // division below has no finite result.
    if (clip.w == 0.0f) {
        return {0.0f, 0.0f, -eye.z};
    }
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // Visible points lie between -1 and 1 here: x = 0.5 on a target 800 wide gives 0.75 * 800 =
    // 600. Eye space looks down -z, hence the negated depth.
    return {(ndc.x * 0.5f + 0.5f) * width, (ndc.y * 0.5f + 0.5f) * height, -eye.z};
}
