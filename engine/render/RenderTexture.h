#pragma once
// A texture the GPU draws into. Its pixels live on the device only; read them back through the backend.

#include "engine/render/Texture.h"

#include <memory>

enum class RenderTextureFormat { Rgba8 };

struct RenderTextureDesc {
    int Width = 256;
    int Height = 256;
    RenderTextureFormat Format = RenderTextureFormat::Rgba8;
    int DepthBits = 24; ///< 0 (no depth buffer), 16 or 24; a depth buffer can be sampled as a depth texture
    friend bool operator==(const RenderTextureDesc&, const RenderTextureDesc&) = default;
};

class RenderTexture : public Texture {
public:
    explicit RenderTexture(const RenderTextureDesc& desc);

    [[nodiscard]] const RenderTextureDesc& Desc() const noexcept { return mDesc; }
    [[nodiscard]] bool HasDepth() const noexcept { return mDesc.DepthBits > 0; }

    /// A new render texture with the same size, format and depth buffer; nothing of the contents is copied.
    [[nodiscard]] static std::shared_ptr<RenderTexture> CreateLike(const RenderTexture& other);

private:
    RenderTextureDesc mDesc;
};
