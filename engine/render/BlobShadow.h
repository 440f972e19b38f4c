#pragma once
// A soft round shadow on the ground under an actor: a dark disc fading out towards its rim, lying flat at
// the node's height whatever the node's turn, sized by its scale. Shadows sharing a material (by default
// one per scene, of the "BlobShadow" shader) are one instanced draw, blended over the ground after the
// scene's geometry.

#include "engine/core/Fields.h"
#include "engine/render/Renderer.h"

class BlobShadow : public Renderer {
public:
    float Radius = 0.5f;   // world units, before the node's scale
    float Opacity = 0.55f; // darkness at the centre, 0..1
    float Lift = 0.03f;    // above the node, so that the ground under it does not hide it

    void OnCreate() override;
    void AppendDrawItems(std::vector<DrawItem>& out) override;
    static void Reflect(Fields& f);
};
