#pragma once
// Draws the mesh of the MeshFilter on its object, once with each of its materials.

#include "engine/core/Handle.h"
#include "engine/render/Renderer.h"

class MeshFilter;

class MeshRenderer : public Renderer {
public:
    void AppendDrawItems(std::vector<DrawItem>& out) override;
    static void Reflect(Fields& f);

private:
    Handle<MeshFilter> mFilter; // found on first draw, again when it goes
};
