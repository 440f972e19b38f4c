#include "engine/render/Texture.h"

#include "engine/assets/ResourceStore.h"
#include "engine/core/Assert.h"
#include "engine/internal/Loaders.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace {

// A field typed as any texture: images load as Texture2D, render texture settings as RenderTexture, each
// shared with fields of the exact type.
std::shared_ptr<Texture> loadAnyTexture(const AssetBytes& bytes) {
    if (bytes.File.ends_with(".rendertexture")) {
        return std::static_pointer_cast<RenderTexture>(
            bytes.Store.LoadAny(typeid(RenderTexture), bytes.Path, bytes.Problems));
    }
    return std::static_pointer_cast<Texture2D>(
        bytes.Store.LoadAny(typeid(Texture2D), bytes.Path, bytes.Problems));
}

} // namespace

Texture::Texture(int width, int height) : mWidth(width), mHeight(height) {
    GAME_ASSERT(width > 0 && height > 0, "a texture needs at least one pixel");
}

void Texture::resize(int width, int height) {
    GAME_ASSERT(width > 0 && height > 0, "a texture needs at least one pixel");
    mWidth = width;
    mHeight = height;
    markChanged();
}

void RegisterTextureLoader(std::string_view registrant) {
    ResourceStore::RegisterLoader<Texture>(registrant, {".png", ".jpg", ".rendertexture"}, &loadAnyTexture);
}
