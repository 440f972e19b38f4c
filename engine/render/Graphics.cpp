/*
 * Forwards both calls to the backend of the current scene's SceneRenderer, looked up afresh each
 * time, so a scene must be current.
 */
#include "engine/render/Graphics.h"

#include "engine/core/Scene.h"
#include "engine/render/SceneRenderer.h"

void Graphics::Blit(const Texture* source, RenderTexture* destination, const Material* material) {
    Scene::Current().Service<SceneRenderer>().Backend().Blit(source, destination, material);
}

bool Graphics::CopyTexture(const Texture& source, Texture2D& destination) {
    return Scene::Current().Service<SceneRenderer>().Backend().CopyTexture(source, destination);
}
