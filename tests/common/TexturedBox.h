#pragma once
// A unit cube (half extent 0.5) as a mesh, four vertices per face, each face mapped to the whole
// texture: u grows along the face's right, v along its up, seen from outside.

#include "engine/physics/CollisionMesh.h"

#include <memory>

inline std::shared_ptr<CollisionMesh> MakeTexturedBox() {
    auto mesh = std::make_shared<CollisionMesh>();
    struct Face {
        Vec3 Normal, Right, Up;
    };
    const Face faces[] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   // +z
        {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}, // -z
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  // +x
        {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  // -x
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  // +y
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},  // -y
    };
    for (const Face& f : faces) {
        const auto base = static_cast<uint32_t>(mesh->Positions.size());
        const Vec2 corners[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (const Vec2& uv : corners) {
            mesh->Positions.push_back(f.Normal * 0.5f + f.Right * (uv.x - 0.5f) + f.Up * (uv.y - 0.5f));
            mesh->TexCoords.push_back(uv);
        }
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            mesh->Indices.push_back(base + i);
    }
    return mesh;
}
