#pragma once
// Internal to engine/render (includes GL): device copies of meshes, textures, render targets and programs.

#include "engine/render/GpuResource.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture.h"
#include "engine/render/internal/GlShaderProgram.h"
#include "engine/render/internal/GlState.h"

#include "engine/render/internal/GlHeaders.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

class Mesh;
class RenderTexture;
class Shader;
class Texture2D;

inline constexpr GLuint kGlInstanceModelLocation = 3; // a mat4 takes locations 3..6
inline constexpr GLuint kGlInstanceColorLocation = 7;

struct GlMesh {
    std::uint64_t Version = 0;
    GLuint Vao = 0;
    GLuint Vbo = 0;
    GLuint Ebo = 0;
    GLsizei IndexCount = 0;
};

struct GlTexture {
    std::uint64_t Version = 0;
    GLuint Texture = 0;
    int Width = 0;
    int Height = 0;
    FilterMode Filter = FilterMode::Bilinear;
    WrapMode Wrap = WrapMode::Clamp;
    bool SamplingSet = false;
    bool MipsStale = true; // the mip chain is older than level 0 (trilinear textures only)
    // Render textures only.
    GLuint Framebuffer = 0;
    GLuint Depth = 0;
    float Near = 0.3f; // clip distances of the latest view drawn into it, for depth-reading passes
    float Far = 1000.0f;
};

// One entry per resource id. Owned entries live as long as their resource; others (resources not held by
// a shared_ptr) are dropped at the end of the frame.
template <class Entry> class GlCache {
public:
    Entry& Get(const GpuResource& resource, bool& created) {
        auto [it, inserted] = mEntries.try_emplace(resource.Id());
        created = inserted;
        if (inserted) {
            it->second.Owner = resource.weak_from_this();
            it->second.Owned = !it->second.Owner.expired();
        }
        return it->second.Value;
    }
    template <class Free> void Purge(Free free) {
        for (auto it = mEntries.begin(); it != mEntries.end();) {
            if (!it->second.Owned || it->second.Owner.expired()) {
                free(it->second.Value);
                it = mEntries.erase(it);
            } else {
                ++it;
            }
        }
    }
    template <class Free> void Clear(Free free) {
        for (auto& [id, stored] : mEntries) {
            free(stored.Value);
        }
        mEntries.clear();
    }
    template <class Visit> void ForEach(Visit visit) {
        for (auto& [id, stored] : mEntries) {
            visit(stored.Value);
        }
    }
    [[nodiscard]] int Size() const noexcept { return static_cast<int>(mEntries.size()); }

private:
    struct Stored {
        std::weak_ptr<const GpuResource> Owner;
        bool Owned = false;
        Entry Value;
    };
    std::unordered_map<std::uint64_t, Stored> mEntries;
};

// Device copies are made on first use and refreshed when a resource's version moves on.
class GlResourceCache {
public:
    GlResourceCache() = default;
    GlResourceCache(const GlResourceCache&) = delete;
    GlResourceCache& operator=(const GlResourceCache&) = delete;

    /// Makes the 1x1 white, black and grey textures that stand in for a material's missing ones.
    void CreateDefaults();
    /// Trilinear textures are filtered with anisotropy up to `most`, as far as the device has it; textures
    /// already on the device take it at their next use.
    void SetMaxAnisotropy(float most);
    /// Frees every device copy; the context must still be current.
    void Clear();
    /// Drops the copies of resources that are gone or were never shared.
    void Purge();
    /// The device copies held now.
    [[nodiscard]] DeviceResourceCounts Counts() const noexcept {
        return {mMeshes.Size(), mTextures.Size(), mPrograms.Size()};
    }

    GlMesh& EnsureMesh(const Mesh& mesh);
    GlTexture& EnsureTexture(const Texture& texture, GlState& state);
    GlTexture& EnsureTexture2D(const Texture2D& texture);
    /// Making a render texture binds its framebuffer; `state`'s bound target is put back after.
    GlTexture& EnsureRenderTexture(const RenderTexture& texture, GlState& state);
    GlProgram& EnsureProgram(const Shader& shader, ShaderDialect dialect, GlState& state);
    /// The anisotropy trilinear textures are filtered with (1: none).
    [[nodiscard]] float Anisotropy() const noexcept { return mMaxAnisotropy; }
    [[nodiscard]] GLuint DefaultTextureName(DefaultTexture which) const {
        return mDefaultTextures[static_cast<int>(which)];
    }

private:
    static void freeMesh(GlMesh& e);
    static void freeTexture(GlTexture& e);
    void applySampling(GlTexture& e, const Texture& texture, bool depth) const;

    GlCache<GlMesh> mMeshes;
    GlCache<GlTexture> mTextures;
    GlCache<GlProgram> mPrograms;
    GLuint mDefaultTextures[3] = {0, 0, 0}; // white, black, grey
    float mMaxAnisotropy = 1.0f;            // of trilinear textures; 1 where the device has no such filtering
    float mDeviceAnisotropy = 1.0f;         // the most the device has
};
