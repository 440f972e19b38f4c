/*
 * Keeps a frame's bookkeeping without producing pixels: BeginFrame stores the screen size and
 * zeroes the counters, and Draw then adds to them.
 */
#include "engine/render/NullRenderBackend.h"

#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

void NullRenderBackend::BeginFrame(int screenWidth, int screenHeight) {
    mWidth = screenWidth;
    mHeight = screenHeight;
    mStats = {};
}

void NullRenderBackend::Draw(const RenderView& /*view*/, std::span<const DrawItem> items) {
    for (const DrawItem& item : items) {
        // An item lacking a mesh or a material adds nothing. DrawCalls stays 0, as nothing here
        // raises it.
        if (item.Geometry != nullptr && item.Surface != nullptr) {
            ++mStats.Instances;
            mStats.Triangles += static_cast<long long>(item.Geometry->TriangleCount());
        }
    }
}

void NullRenderBackend::Blit(const Texture* /*source*/, RenderTexture* /*destination*/,
                             const Material* /*material*/) {
}

std::shared_ptr<Texture2D> NullRenderBackend::ReadPixels(const RenderTexture* /*source*/) {
    return nullptr;
}

bool NullRenderBackend::CopyTexture(const Texture& source, Texture2D& destination) {
    // CPU textures copy without a device; render textures have no pixels here.
    const auto* cpu = dynamic_cast<const Texture2D*>(&source);
    // The cast gives null for a source that is no Texture2D, and && then returns false before it
    // is dereferenced.
    return cpu != nullptr && Texture2D::Copy(*cpu, destination);
}
