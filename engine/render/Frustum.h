#pragma once
// The six planes of a camera's view volume, for skipping what it cannot see before the device does.

#include "engine/core/Math.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

class Frustum {
public:
    /// The volume a view-projection matrix (Projection * View) maps into GL's clip cube.
    explicit Frustum(const glm::mat4& viewProjection);

    /// False only when the sphere lies wholly outside; a sphere that may be seen is kept.
    [[nodiscard]] bool MayContain(const Vec3& centre, float radius) const noexcept;

private:
    glm::vec4 mPlanes[6]; // xyz inward normal (unit length), w offset
};
