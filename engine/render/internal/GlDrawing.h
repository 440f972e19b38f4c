#pragma once
// Internal to engine/render (includes GL): a view's items sorted and drawn in instanced batches, and blits.

#include "engine/render/RenderBackend.h"
#include "engine/render/internal/GlResourceCache.h"
#include "engine/render/internal/GlState.h"

#include "engine/render/internal/GlHeaders.h"
#include <glm/mat4x4.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

class Material;
class Mesh;
class RenderTexture;
class Shader;
class Texture;

class GlDrawing {
public:
    GlDrawing() = default;
    GlDrawing(const GlDrawing&) = delete;
    GlDrawing& operator=(const GlDrawing&) = delete;

    /// Makes the instance buffer, the built-in copy shader and the full-screen quad; `dialect` is the one
    /// programs are built in.
    void Create(ShaderDialect dialect);
    /// Frees the instance buffer; the context must still be current.
    void Free();

    void Draw(const RenderView& view, std::span<const DrawItem> items, GlResourceCache& cache,
              GlState& state);
    void Blit(const Texture* source, RenderTexture* destination, const Material* material,
              GlResourceCache& cache, GlState& state);

    [[nodiscard]] ShaderDialect Dialect() const { return mDialect; }
    [[nodiscard]] const RenderStats& Stats() const { return mStats; }
    void ResetStats() { mStats = {}; }

private:
    struct InstanceData {
        float Model[16];
        float Color[4];
    };

    // Where an item goes in a view's drawing order: by queue, then grouped by what it shares (or, when
    // transparent, far to near), then as listed.
    struct DrawKey {
        int Queue = 0;
        std::uint64_t Shader = 0;
        std::uint64_t Mesh = 0;
        std::uintptr_t Texture = 0;
        float Farness = 0.0f; // negated distance, transparent items only
        std::size_t Index = 0;

        bool operator<(const DrawKey& o) const;
    };

    void drawItems(const RenderView& view, std::span<const DrawItem> items, int width, int height,
                   GlResourceCache& cache, GlState& state);
    GlTexture* bindTarget(RenderTexture* target, int& width, int& height, GlResourceCache& cache,
                          GlState& state);
    static void applyState(const RenderState& renderState, bool mirrored, bool fullScreen);
    static void setGlobals(GlProgram& p, const RenderView& view, float targetWidth, float targetHeight);
    void setMaterial(GlProgram& p, const Material& material, const Texture* mainOverride, GLuint depthTexture,
                     GlResourceCache& cache, GlState& state);
    void uploadInstances();
    void drawInstances(GlMesh& mesh, std::size_t first, std::size_t count);
    static void setInstance(InstanceData& out, const glm::mat4& model, const Rgba& color);

    ShaderDialect mDialect = ShaderDialect::Glsl330;
    GLuint mInstanceBuffer = 0;
    GLsizeiptr mInstanceCapacity = 0;
    std::shared_ptr<Shader> mCopyShader;
    std::shared_ptr<Mesh> mQuad;

    RenderStats mStats;
    std::uint64_t mDrawSerial = 0;
    float mTime = 0.0f;

    // Scratch kept between frames so steady frames allocate nothing.
    std::vector<std::size_t> mOrder;
    std::vector<DrawKey> mKeys; // by item index
    std::vector<InstanceData> mInstances;
    std::vector<std::pair<GLint, GLuint>> mBoundTextures;
};
