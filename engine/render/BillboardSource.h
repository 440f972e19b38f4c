#pragma once
// Mixed into a component with camera-facing quads to draw (particles). It registers itself with the
// scene's SceneRenderer while enabled; the renderer turns every billboard to each camera and draws all
// billboards of one material as one instanced draw.

#include "engine/core/Math.h"

#include <vector>

class Material;

struct Billboard {
    Vec3 Position;         ///< centre, in the world
    float Size = 1.0f;     ///< edge length in world units
    float Rotation = 0.0f; ///< degrees about the line of sight
    Rgba Color = Rgba::White();
};

class BillboardSource {
public:
    virtual ~BillboardSource() = default;
    /// Appends this frame's billboards.
    virtual void CollectBillboards(std::vector<Billboard>& out) const = 0;
    /// Null draws nothing. Normally a material of the shader "Particles/Billboard".
    [[nodiscard]] virtual const Material* BillboardMaterial() const = 0;
};
