#include "engine/render/RenderTexture.h"

#include <cassert>

RenderTexture::RenderTexture(const RenderTextureDesc& desc) : Texture(desc.Width, desc.Height), mDesc(desc) {
    assert((desc.DepthBits == 0 || desc.DepthBits == 16 || desc.DepthBits == 24) &&
           "depth is 0, 16 or 24 bits");
}

std::shared_ptr<RenderTexture> RenderTexture::CreateLike(const RenderTexture& other) {
    auto texture = std::make_shared<RenderTexture>(other.Desc());
    texture->Filter = other.Filter;
    texture->Wrap = other.Wrap;
    return texture;
}
