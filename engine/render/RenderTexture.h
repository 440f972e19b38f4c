#pragma once
// A texture the GPU draws into. Its pixels live on the device only; read them back through the backend.

#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <string_view>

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

    /// Reads settings written one a line: "width 256", "height 256", "depth 24" (0, 16 or 24),
    /// "filter point|bilinear"; lines starting with // are comments. The resource store loads
    /// "RenderTextures/Mirror" from RenderTextures/Mirror.rendertexture through this.
    struct Parsed {
        std::shared_ptr<RenderTexture> Asset; ///< empty on failure
        int Line = 0;
        std::string Reason;
    };
    [[nodiscard]] static Parsed Parse(std::string_view text);

    /// A new render texture with the same size, format and depth buffer; nothing of the contents is copied.
    [[nodiscard]] static std::shared_ptr<RenderTexture> CreateLike(const RenderTexture& other);

private:
    RenderTextureDesc mDesc;
};
