#pragma once
// Drawing calls for components, on the current scene's render backend (see SceneRenderer).

class Material;
class RenderTexture;
class Texture;
class Texture2D;

class Graphics {
public:
    /// Full-screen pass: `source` drawn over `destination` (null: the screen) through `material`, or copied
    /// when `material` is null. Does nothing on the null backend.
    static void Blit(const Texture* source, RenderTexture* destination, const Material* material = nullptr);
    /// Copies a texture into a CPU texture of the same size, on the device and in the CPU pixels. CPU
    /// textures copy without a device; false on a size mismatch.
    static bool CopyTexture(const Texture& source, Texture2D& destination);
};
