/*
 * Extracts six inward-facing planes from a view-projection matrix and rejects a sphere once it
 * lies wholly behind one of them.
 */
#include "engine/render/Frustum.h"

#include <glm/geometric.hpp>

Frustum::Frustum(const glm::mat4& m) {
    // Each clip-cube face -w <= x, y, z <= w is a plane of the matrix's rows (Gribb and Hartmann).
    const glm::vec4 row[4] = {{m[0][0], m[1][0], m[2][0], m[3][0]},
                              {m[0][1], m[1][1], m[2][1], m[3][1]},
                              {m[0][2], m[1][2], m[2][2], m[3][2]},
                              {m[0][3], m[1][3], m[2][3], m[3][3]}};
    for (int axis = 0; axis < 3; ++axis) {
        mPlanes[2 * axis] = row[3] + row[axis];
        mPlanes[2 * axis + 1] = row[3] - row[axis];
    }
    for (glm::vec4& plane : mPlanes) {
        const float length = glm::length(glm::vec3(plane));
        // A plane without a direction becomes one at distance 1 from every point, so it rejects
        // nothing.
        plane = length > 0.0f ? plane / length : glm::vec4(0, 0, 0, 1);
    }
}

bool Frustum::MayContain(const Vec3& centre, float radius) const noexcept {
    for (const glm::vec4& plane : mPlanes) {
        // Unit normals make this a true distance: at -3, radius 2 is outside and radius 4 is kept.
        if (glm::dot(glm::vec3(plane), glm::vec3(centre)) + plane.w < -radius) {
            return false;
        }
    }
    return true;
}
