/*
 * Mirrors CPU-side meshes, textures, render textures and shaders as OpenGL objects, made on first
 * use and kept in per-kind caches. An Ensure call finds the resource's entry, compares the stored
 * version with Version(), and uploads or rebuilds only when they differ. Filter and wrap settings
 * are compared separately, so they can change without a new upload. Ensure calls bind textures,
 * buffers, vertex arrays or programs as they work, so a caller should bind what it draws with
 * afterwards. CreateDefaults comes before SetMaxAnisotropy, because it finds the device limit used
 * for clamping.
 */
#include "engine/render/internal/GlResourceCache.h"

#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

// Interleaved layout of the vertex buffer: with 4-byte floats, position sits at offset 0, normal
// at 12, uv at 24, and the stride is 32. EnsureMesh derives its attribute pointers from this
// struct, so a new field needs both an attribute and a value in the fill loop there.
struct Vertex {
    float Position[3];
    float Normal[3];
    float Uv[2];
};

} // namespace

void GlResourceCache::CreateDefaults() {
    // One opaque texel each of white, black and mid grey; the row number is also the index in
    // mDefaultTextures.
    const std::uint8_t texels[3][4] = {{255, 255, 255, 255}, {0, 0, 0, 255}, {128, 128, 128, 255}};
    glGenTextures(3, mDefaultTextures);
    for (int i = 0; i < 3; ++i) {
        glBindTexture(GL_TEXTURE_2D, mDefaultTextures[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels[i]);
        // GL's initial minifying filter expects mipmaps, and a texture with only level 0 would
        // then be incomplete and not show its colour.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    // Either extension brings the same query. Without them mDeviceAnisotropy keeps its earlier
    // value, and applySampling sends no anisotropy unless that value is above 1.
    if (GlHasExtension("GL_EXT_texture_filter_anisotropic") ||
        GlHasExtension("GL_ARB_texture_filter_anisotropic")) {
        GLfloat most = 1.0f;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
        mDeviceAnisotropy = std::max(most, 1.0f);
    }
}

void GlResourceCache::SetMaxAnisotropy(float most) {
    // Compared after clamping, so on a device limited to 8, asking for 16 and then 32 gives 8 both
    // times and the second call changes nothing.
    const float anisotropy = std::clamp(most, 1.0f, mDeviceAnisotropy);
    if (anisotropy == mMaxAnisotropy) {
        return;
    }
    mMaxAnisotropy = anisotropy;
    // Nothing is sent to GL here: clearing the flag makes applySampling resend the parameters the
    // next time each texture is ensured.
    mTextures.ForEach([](GlTexture& e) { e.SamplingSet = false; });
}

// Needs the GL context still current. CreateDefaults has to run again before the default textures
// can be used after this.
void GlResourceCache::Clear() {
    mMeshes.Clear(freeMesh);
    mTextures.Clear(freeTexture);
    mPrograms.Clear(GlFreeProgram);
    glDeleteTextures(3, mDefaultTextures);
}

void GlResourceCache::Purge() {
    mMeshes.Purge(freeMesh);
    mTextures.Purge(freeTexture);
    mPrograms.Purge(GlFreeProgram);
}

GlMesh& GlResourceCache::EnsureMesh(const Mesh& mesh) {
    bool created = false;
    GlMesh& e = mMeshes.Get(mesh, created);
    if (created) {
        // The vertex layout is recorded once in the vertex array and survives later uploads, since
        // those refill the same buffer names.
        glGenVertexArrays(1, &e.Vao);
        glGenBuffers(1, &e.Vbo);
        glGenBuffers(1, &e.Ebo);
        glBindVertexArray(e.Vao);
        glBindBuffer(GL_ARRAY_BUFFER, e.Vbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, Position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, Normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, Uv)));
        // Five attributes from kGlInstanceModelLocation on advance once per instance instead of
        // once per vertex. They are enabled without a pointer, so whoever draws with this vertex
        // array has to point them at instance data first.
        for (GLuint i = 0; i < 5; ++i) {
            glEnableVertexAttribArray(kGlInstanceModelLocation + i);
            glVertexAttribDivisor(kGlInstanceModelLocation + i, 1);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.Ebo);
        // The element buffer binding belongs to the vertex array, so it is unbound only after Ebo
        // has been attached to it.
        glBindVertexArray(0);
    }
    if (e.Version != mesh.Version()) {
        e.Version = mesh.Version();
        const auto& positions = mesh.Positions();
        const auto& normals = mesh.Normals();
        const auto& uvs = mesh.Uvs();
        std::vector<Vertex> vertices(positions.size());
        for (std::size_t i = 0; i < positions.size(); ++i) {
            // Normals and uvs may be empty, as SetGeometry allows; the shader then gets an up
            // normal and a zero uv. When present they have one element per position, which makes
            // indexing by i valid.
            const Vec3 n = normals.empty() ? Vec3::Up() : normals[i];
            const Vec2 uv = uvs.empty() ? Vec2::Zero() : uvs[i];
            vertices[i] = {{positions[i].x, positions[i].y, positions[i].z}, {n.x, n.y, n.z}, {uv.x, uv.y}};
        }
        // Binding an element buffer changes whichever vertex array is current. Unbinding first
        // keeps the upload below from replacing the index buffer of another mesh.
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, e.Vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                     vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.Ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(std::uint32_t)),
                     mesh.Indices().data(), GL_STATIC_DRAW);
        e.IndexCount = static_cast<GLsizei>(mesh.Indices().size());
    }
    return e;
}

// Leaves the deleted names in the entry, unlike freeTexture, so the entry must not be drawn with
// afterwards.
void GlResourceCache::freeMesh(GlMesh& e) {
    glDeleteVertexArrays(1, &e.Vao);
    glDeleteBuffers(1, &e.Vbo);
    glDeleteBuffers(1, &e.Ebo);
}

void GlResourceCache::applySampling(GlTexture& e, const Texture& texture, bool depth) const {
    // Render textures have no mip chain: they sample as bilinear.
    const bool mipmapped = texture.Filter == FilterMode::Trilinear && !depth;
    // Done before the early return below, because new pixels make the mips stale without touching
    // the sampling settings. Mips are built only for trilinear textures; one that switches to
    // trilinear later still has MipsStale set and gets them then.
    if (mipmapped && e.MipsStale) {
        glBindTexture(GL_TEXTURE_2D, e.Texture);
        glGenerateMipmap(GL_TEXTURE_2D);
        e.MipsStale = false;
    }
    if (e.SamplingSet && e.Filter == texture.Filter && e.Wrap == texture.Wrap) {
        return;
    }
    e.SamplingSet = true;
    e.Filter = texture.Filter;
    e.Wrap = texture.Wrap;
    const GLint filter = texture.Filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = texture.Wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glBindTexture(GL_TEXTURE_2D, e.Texture);
    // Only the minifying filter may name mipmaps, so trilinear uses plain GL_LINEAR for
    // magnifying.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    if (mipmapped && mDeviceAnisotropy > 1.0f) {
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, mMaxAnisotropy);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (depth && e.Depth != 0) {
        // GLES cannot filter depth textures.
        glBindTexture(GL_TEXTURE_2D, e.Depth);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
}

GlTexture& GlResourceCache::EnsureTexture2D(const Texture2D& texture) {
    bool created = false;
    GlTexture& e = mTextures.Get(texture, created);
    if (created) {
        glGenTextures(1, &e.Texture);
    }
    if (e.Version != texture.Version()) {
        e.Version = texture.Version();
        e.MipsStale = true; // a splash painted into it reaches the smaller levels too
        glBindTexture(GL_TEXTURE_2D, e.Texture);
        // RGBA8 rows are always a multiple of 4 bytes, so this alignment adds no padding; it is
        // set because other uploads could have left a different one.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // An unchanged size refills the existing storage. A new size, for example 64x64 becoming
        // 128x64, needs glTexImage2D to allocate again.
        if (e.Width == texture.Width() && e.Height == texture.Height()) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.Width(), texture.Height(), GL_RGBA,
                            GL_UNSIGNED_BYTE, texture.Pixels().data());
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, texture.Pixels().data());
            e.Width = texture.Width();
            e.Height = texture.Height();
            e.SamplingSet = false;
        }
    }
    // Has to follow the upload, since mipmaps are generated from the level 0 pixels.
    applySampling(e, texture, false);
    return e;
}

GlTexture& GlResourceCache::EnsureRenderTexture(const RenderTexture& texture, GlState& state) {
    bool created = false;
    GlTexture& e = mTextures.Get(texture, created);
    if (e.Version != texture.Version()) {
        // Any version change rebuilds the textures and framebuffer from scratch. The entry is then
        // reset so that no size or sampling state remembered for the old objects is applied to the
        // new ones.
        freeTexture(e);
        e = GlTexture{};
        e.Version = texture.Version();
        const RenderTextureDesc& desc = texture.Desc();
        e.Width = desc.Width;
        e.Height = desc.Height;
        glGenTextures(1, &e.Texture);
        glBindTexture(GL_TEXTURE_2D, e.Texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, desc.Width, desc.Height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        if (desc.DepthBits > 0) {
            // 16 bits or fewer give a 16-bit depth texture, anything above, such as 24 or 32, a
            // 24-bit one. The pixel type has to match the internal format on GLES even though no
            // pixels are passed.
            const bool deep = desc.DepthBits > 16;
            glGenTextures(1, &e.Depth);
            glBindTexture(GL_TEXTURE_2D, e.Depth);
            glTexImage2D(GL_TEXTURE_2D, 0, deep ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16, desc.Width,
                         desc.Height, 0, GL_DEPTH_COMPONENT, deep ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                         nullptr);
        }
        applySampling(e, texture, true);
        glGenFramebuffers(1, &e.Framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, e.Framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, e.Texture, 0);
        if (e.Depth != 0) {
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, e.Depth, 0);
        }
        // An incomplete target is reported but still cached with its new version, so it is not
        // rebuilt on every call.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            state.Report("render texture '" + texture.Name + "' (" + std::to_string(desc.Width) + "x" +
                         std::to_string(desc.Height) + ") cannot be drawn into on this device");
        }
        // A target shown before anything is drawn into it reads as transparent, not as garbage.
        glDisable(GL_SCISSOR_TEST);
        // glClear obeys the scissor box and the write masks, so settings left by an earlier draw
        // could keep part of the target from being cleared.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glViewport(0, 0, desc.Width, desc.Height);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | (e.Depth != 0 ? GL_DEPTH_BUFFER_BIT : 0));
        // Made in the middle of a draw (a material showing it): put the current target back.
        glBindFramebuffer(GL_FRAMEBUFFER, state.BoundFramebuffer);
        glViewport(0, 0, state.ViewportWidth, state.ViewportHeight);
    }
    // Picks up a filter or wrap change that came without a new version. Right after a rebuild it
    // returns early, as the settings were just sent.
    applySampling(e, texture, true);
    return e;
}

GlTexture& GlResourceCache::EnsureTexture(const Texture& texture, GlState& state) {
    if (const auto* target = dynamic_cast<const RenderTexture*>(&texture)) {
        return EnsureRenderTexture(*target, state);
    }
    // The cast is unchecked: whatever is not a RenderTexture must be a Texture2D, so a further
    // kind of texture needs its own branch above.
    return EnsureTexture2D(static_cast<const Texture2D&>(texture));
}

// Deletes the framebuffer first so the textures are no longer attached to it when they go. Zeroing
// the names makes a second call harmless, and the zero checks let plain textures and new entries
// pass through.
void GlResourceCache::freeTexture(GlTexture& e) {
    if (e.Framebuffer != 0) {
        glDeleteFramebuffers(1, &e.Framebuffer);
    }
    if (e.Depth != 0) {
        glDeleteTextures(1, &e.Depth);
    }
    if (e.Texture != 0) {
        glDeleteTextures(1, &e.Texture);
    }
    e.Framebuffer = e.Depth = e.Texture = 0;
}

// The dialect matters only while building: an unchanged shader returns its existing program
// whatever dialect is passed. A fresh build leaves the program in use, through GlFindUniforms.
GlProgram& GlResourceCache::EnsureProgram(const Shader& shader, ShaderDialect dialect, GlState& state) {
    bool created = false;
    GlProgram& e = mPrograms.Get(shader, created);
    if (!created && e.Version == shader.Version()) {
        return e;
    }
    if (!created) {
        GlFreeProgram(e);
        // Also empties the uniform slots, which GlFindUniforms appends to; without this a rebuilt
        // shader would keep the old locations beside the new ones.
        e = GlProgram{};
    }
    // Stored before the build, so a shader that fails is not compiled again until its version
    // changes. Until then callers get an entry with Failed set and Program 0.
    e.Version = shader.Version();
    std::string log;
    e.Program = GlBuildProgram(shader, dialect, log);
    if (e.Program == 0) {
        e.Failed = true;
        state.Report("shader '" + shader.Name() + "' (" + shader.File() + ") does not build: " + log);
        return e;
    }
    GlFindUniforms(e, shader);
    return e;
}
