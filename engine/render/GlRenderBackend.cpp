#include "engine/render/GlRenderBackend.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>

// Device copies are made on first use and refreshed when a resource's version moves on; nothing is
// uploaded in the middle of a batch. Only calls of the GLES 3.0 subset are used, so the same code serves
// desktop GL 3.3 core and GLES 3 / WebGL2.

namespace {

constexpr GLuint kInstanceModelLocation = 3; // a mat4 takes locations 3..6
constexpr GLuint kInstanceColorLocation = 7;

struct Vertex {
    float Position[3];
    float Normal[3];
    float Uv[2];
};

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

    bool operator<(const DrawKey& o) const {
        return std::tie(Queue, Shader, Mesh, Texture, Farness, Index) <
               std::tie(o.Queue, o.Shader, o.Mesh, o.Texture, o.Farness, o.Index);
    }
};

// A built-in plain copy for Blit without a material.
constexpr std::string_view kCopyShader = R"(@cull off
@zwrite off
@ztest always
@property _MainTex texture white
@vertex
out vec2 v_Uv;
void main() {
    v_Uv = a_Uv;
    gl_Position = vec4(a_Position.xy, 0.0, 1.0);
}
@fragment
in vec2 v_Uv;
void main() {
    o_Color = texture(_MainTex, v_Uv);
}
)";

// One cache entry per resource id. Owned entries live as long as their resource; others (resources not
// held by a shared_ptr) are dropped at the end of the frame.
struct EntryBase {
    std::weak_ptr<const GpuResource> Owner;
    bool Owned = false;
    std::uint64_t Version = 0;
};

struct MeshEntry : EntryBase {
    GLuint Vao = 0;
    GLuint Vbo = 0;
    GLuint Ebo = 0;
    GLsizei IndexCount = 0;
};

struct TextureEntry : EntryBase {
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

struct ProgramEntry : EntryBase {
    GLuint Program = 0;
    bool Failed = false;
    GLint View = -1;
    GLint Projection = -1;
    GLint CameraPosition = -1;
    GLint LightDirection = -1;
    GLint LightColor = -1;
    GLint AmbientColor = -1;
    GLint ProjectionParams = -1;
    GLint ScreenParams = -1;
    GLint Time = -1;
    GLint FogParams = -1;
    GLint BackgroundBottom = -1;
    GLint BackgroundTop = -1;
    GLint DepthUnit = -1; // texture unit of _CameraDepthTexture, -1 when the shader does not read it
    struct Slot {
        ShaderProperty Property;
        GLint Location = -1;
        GLint Unit = -1;
    };
    std::vector<Slot> Slots;
    std::uint64_t GlobalsSerial = 0; // the Draw whose globals are already set
};

template <class Entry> class Cache {
public:
    Entry& Get(const GpuResource& resource, bool& created) {
        auto [it, inserted] = mEntries.try_emplace(resource.Id());
        created = inserted;
        if (inserted) {
            it->second.Owner = resource.weak_from_this();
            it->second.Owned = !it->second.Owner.expired();
        }
        return it->second;
    }
    template <class Free> void Purge(Free free) {
        for (auto it = mEntries.begin(); it != mEntries.end();) {
            if (!it->second.Owned || it->second.Owner.expired()) {
                free(it->second);
                it = mEntries.erase(it);
            } else {
                ++it;
            }
        }
    }
    template <class Free> void Clear(Free free) {
        for (auto& [id, entry] : mEntries) {
            free(entry);
        }
        mEntries.clear();
    }

private:
    std::unordered_map<std::uint64_t, Entry> mEntries;
};

void setColorUniform(GLint location, const Rgba& c) {
    if (location >= 0) {
        glUniform4f(location, c.r, c.g, c.b, c.a);
    }
}

GLuint compileStage(GLenum type, const std::string& source, std::string& log) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) {
        return shader;
    }
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string info(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, info.data());
    log = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " stage: " + info.c_str();
    glDeleteShader(shader);
    return 0;
}

// Compiles and links both stages; 0 and `log` set on failure.
GLuint buildProgram(const Shader& shader, ShaderDialect dialect, std::string& log) {
    const GLuint vertex = compileStage(GL_VERTEX_SHADER, shader.Source(ShaderStage::Vertex, dialect), log);
    if (vertex == 0) {
        return 0;
    }
    const GLuint fragment =
        compileStage(GL_FRAGMENT_SHADER, shader.Source(ShaderStage::Fragment, dialect), log);
    if (fragment == 0) {
        glDeleteShader(vertex);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDetachShader(program, vertex);
    glDetachShader(program, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) {
        return program;
    }
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string info(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program, length, nullptr, info.data());
    log = std::string("link: ") + info.c_str();
    glDeleteProgram(program);
    return 0;
}

const char* glErrorName(GLenum error) {
    switch (error) {
    case GL_INVALID_ENUM:
        return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
        return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
        return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
        return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY:
        return "GL_OUT_OF_MEMORY";
    default:
        return "unknown GL error";
    }
}

} // namespace

struct GlRenderBackend::Impl {
    ShaderDialect ShaderLanguage = ShaderDialect::Glsl330;
    std::string Version;
    std::string Renderer;
    bool HasDefaultFramebuffer = false;
    bool WindowVisible = true;

    Cache<MeshEntry> Meshes;
    Cache<TextureEntry> Textures;
    Cache<ProgramEntry> Programs;
    GLuint DefaultTextures[3] = {0, 0, 0}; // white, black, grey
    float MaxAnisotropy = 1.0f;            // of trilinear textures; 1 where the device has no such filtering
    GLuint InstanceBuffer = 0;
    GLsizeiptr InstanceCapacity = 0;
    std::shared_ptr<Shader> CopyShader;
    std::shared_ptr<Mesh> Quad;

    // The screen: drawn off-screen, shown in the window at the end of the frame.
    GLuint ScreenFramebuffer = 0;
    GLuint ScreenColor = 0;
    GLuint ScreenDepth = 0;
    // Multisampled screen: resolved into this single-sampled copy before it is shown or read.
    int Samples = 0;
    GLuint ResolveFramebuffer = 0;
    GLuint ResolveColor = 0;
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    GLuint BoundFramebuffer = 0;
    int ViewportWidth = 1;
    int ViewportHeight = 1;

    RenderStats Stats;
    std::uint64_t DrawSerial = 0;
    float Time = 0.0f;
    std::vector<std::string> Errors;
    std::set<std::string> Reported;

    // Scratch kept between frames so steady frames allocate nothing.
    std::vector<std::size_t> Order;
    std::vector<DrawKey> Keys; // by item index
    std::vector<InstanceData> Instances;
    std::vector<std::pair<GLint, GLuint>> BoundTextures;

    void Report(std::string message) {
        if (Reported.insert(message).second) {
            Errors.push_back(std::move(message));
        }
    }

    void CollectGlErrors() {
        for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
            Report(std::string("GL error ") + glErrorName(e));
        }
    }

    // Resources ----------------------------------------------------------------------------------------

    MeshEntry& EnsureMesh(const Mesh& mesh) {
        bool created = false;
        MeshEntry& e = Meshes.Get(mesh, created);
        if (created) {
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
            for (GLuint i = 0; i < 5; ++i) {
                glEnableVertexAttribArray(kInstanceModelLocation + i);
                glVertexAttribDivisor(kInstanceModelLocation + i, 1);
            }
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.Ebo);
            glBindVertexArray(0);
        }
        if (e.Version != mesh.Version()) {
            e.Version = mesh.Version();
            const auto& positions = mesh.Positions();
            const auto& normals = mesh.Normals();
            const auto& uvs = mesh.Uvs();
            std::vector<Vertex> vertices(positions.size());
            for (std::size_t i = 0; i < positions.size(); ++i) {
                const Vec3 n = normals.empty() ? Vec3::Up() : normals[i];
                const Vec2 uv = uvs.empty() ? Vec2::Zero() : uvs[i];
                vertices[i] = {
                    {positions[i].x, positions[i].y, positions[i].z}, {n.x, n.y, n.z}, {uv.x, uv.y}};
            }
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

    static void FreeMesh(MeshEntry& e) {
        glDeleteVertexArrays(1, &e.Vao);
        glDeleteBuffers(1, &e.Vbo);
        glDeleteBuffers(1, &e.Ebo);
    }

    void ApplySampling(TextureEntry& e, const Texture& texture, bool depth) const {
        // Render textures have no mip chain: they sample as bilinear.
        const bool mipmapped = texture.Filter == FilterMode::Trilinear && !depth;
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
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        if (mipmapped && MaxAnisotropy > 1.0f) {
            glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, MaxAnisotropy);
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

    TextureEntry& EnsureTexture2D(const Texture2D& texture) {
        bool created = false;
        TextureEntry& e = Textures.Get(texture, created);
        if (created) {
            glGenTextures(1, &e.Texture);
        }
        if (e.Version != texture.Version()) {
            e.Version = texture.Version();
            e.MipsStale = true; // a splash painted into it reaches the smaller levels too
            glBindTexture(GL_TEXTURE_2D, e.Texture);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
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
        ApplySampling(e, texture, false);
        return e;
    }

    TextureEntry& EnsureRenderTexture(const RenderTexture& texture) {
        bool created = false;
        TextureEntry& e = Textures.Get(texture, created);
        if (e.Version != texture.Version()) {
            FreeTexture(e);
            e = TextureEntry{{e.Owner, e.Owned, texture.Version()}};
            const RenderTextureDesc& desc = texture.Desc();
            e.Width = desc.Width;
            e.Height = desc.Height;
            glGenTextures(1, &e.Texture);
            glBindTexture(GL_TEXTURE_2D, e.Texture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, desc.Width, desc.Height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         nullptr);
            if (desc.DepthBits > 0) {
                const bool deep = desc.DepthBits > 16;
                glGenTextures(1, &e.Depth);
                glBindTexture(GL_TEXTURE_2D, e.Depth);
                glTexImage2D(GL_TEXTURE_2D, 0, deep ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16, desc.Width,
                             desc.Height, 0, GL_DEPTH_COMPONENT, deep ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                             nullptr);
            }
            ApplySampling(e, texture, true);
            glGenFramebuffers(1, &e.Framebuffer);
            glBindFramebuffer(GL_FRAMEBUFFER, e.Framebuffer);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, e.Texture, 0);
            if (e.Depth != 0) {
                glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, e.Depth, 0);
            }
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                Report("render texture '" + texture.Name + "' (" + std::to_string(desc.Width) + "x" +
                       std::to_string(desc.Height) + ") cannot be drawn into on this device");
            }
            // A target shown before anything is drawn into it reads as transparent, not as garbage.
            glDisable(GL_SCISSOR_TEST);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glDepthMask(GL_TRUE);
            glViewport(0, 0, desc.Width, desc.Height);
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT | (e.Depth != 0 ? GL_DEPTH_BUFFER_BIT : 0));
            // Made in the middle of a draw (a material showing it): put the current target back.
            glBindFramebuffer(GL_FRAMEBUFFER, BoundFramebuffer);
            glViewport(0, 0, ViewportWidth, ViewportHeight);
        }
        ApplySampling(e, texture, true);
        return e;
    }

    TextureEntry& EnsureTexture(const Texture& texture) {
        if (const auto* target = dynamic_cast<const RenderTexture*>(&texture)) {
            return EnsureRenderTexture(*target);
        }
        return EnsureTexture2D(static_cast<const Texture2D&>(texture));
    }

    static void FreeTexture(TextureEntry& e) {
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

    ProgramEntry& EnsureProgram(const Shader& shader) {
        bool created = false;
        ProgramEntry& e = Programs.Get(shader, created);
        if (!created) {
            return e;
        }
        std::string log;
        e.Program = buildProgram(shader, ShaderLanguage, log);
        if (e.Program == 0) {
            e.Failed = true;
            Report("shader '" + shader.Name() + "' (" + shader.File() + ") does not build: " + log);
            return e;
        }
        const GLuint p = e.Program;
        e.View = glGetUniformLocation(p, "u_View");
        e.Projection = glGetUniformLocation(p, "u_Projection");
        e.CameraPosition = glGetUniformLocation(p, "u_CameraPosition");
        e.LightDirection = glGetUniformLocation(p, "u_LightDirection");
        e.LightColor = glGetUniformLocation(p, "u_LightColor");
        e.AmbientColor = glGetUniformLocation(p, "u_AmbientColor");
        e.ProjectionParams = glGetUniformLocation(p, "u_ProjectionParams");
        e.ScreenParams = glGetUniformLocation(p, "u_ScreenParams");
        e.Time = glGetUniformLocation(p, "u_Time");
        e.FogParams = glGetUniformLocation(p, "u_FogParams");
        e.BackgroundBottom = glGetUniformLocation(p, "u_BackgroundBottom");
        e.BackgroundTop = glGetUniformLocation(p, "u_BackgroundTop");
        glUseProgram(p);
        GLint unit = 0;
        for (const ShaderProperty& property : shader.Properties()) {
            ProgramEntry::Slot slot{property, glGetUniformLocation(p, property.Name.c_str()), -1};
            if (slot.Location < 0) {
                continue;
            }
            if (property.Type == ShaderPropertyType::Texture) {
                slot.Unit = unit++;
                glUniform1i(slot.Location, slot.Unit);
            }
            e.Slots.push_back(std::move(slot));
        }
        if (const GLint depth = glGetUniformLocation(p, "_CameraDepthTexture"); depth >= 0) {
            e.DepthUnit = unit++;
            glUniform1i(depth, e.DepthUnit);
        }
        return e;
    }

    static void FreeProgram(ProgramEntry& e) {
        if (e.Program != 0) {
            glDeleteProgram(e.Program);
        }
    }

    GLuint DefaultTextureName(DefaultTexture which) const { return DefaultTextures[static_cast<int>(which)]; }

    // Drawing ------------------------------------------------------------------------------------------

    void EnsureScreen(int width, int height) {
        if (ScreenFramebuffer != 0 && width == ScreenWidth && height == ScreenHeight) {
            return;
        }
        if (ScreenFramebuffer == 0) {
            glGenFramebuffers(1, &ScreenFramebuffer);
            glGenRenderbuffers(1, &ScreenColor);
            glGenRenderbuffers(1, &ScreenDepth);
        }
        ScreenWidth = width;
        ScreenHeight = height;
        glBindRenderbuffer(GL_RENDERBUFFER, ScreenColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, Samples, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, ScreenDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, Samples, GL_DEPTH_COMPONENT24, width, height);
        EnsureResolve(width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, ScreenFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, ScreenColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, ScreenDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Report("the screen buffer (" + std::to_string(width) + "x" + std::to_string(height) +
                   ") cannot be drawn into on this device");
        }
    }

    void EnsureResolve(int width, int height) {
        if (Samples == 0) {
            return;
        }
        if (ResolveFramebuffer == 0) {
            glGenFramebuffers(1, &ResolveFramebuffer);
            glGenRenderbuffers(1, &ResolveColor);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, ResolveColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, ResolveFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, ResolveColor);
    }

    /// The screen as single-sampled pixels, for showing and reading: the screen itself, or its resolve.
    GLuint ResolvedScreen() {
        if (Samples == 0) {
            return ScreenFramebuffer;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, ScreenFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, ResolveFramebuffer);
        glBlitFramebuffer(0, 0, ScreenWidth, ScreenHeight, 0, 0, ScreenWidth, ScreenHeight, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return ResolveFramebuffer;
    }

    void Bind(GLuint framebuffer, int width, int height) {
        BoundFramebuffer = framebuffer;
        ViewportWidth = width;
        ViewportHeight = height;
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, width, height);
    }

    // Binds the target for drawing; returns its entry for render textures, null for the screen.
    TextureEntry* BindTarget(RenderTexture* target, int& width, int& height) {
        if (target == nullptr) {
            EnsureScreen(std::max(ScreenWidth, 1), std::max(ScreenHeight, 1));
            Bind(ScreenFramebuffer, ScreenWidth, ScreenHeight);
            width = ScreenWidth;
            height = ScreenHeight;
            return nullptr;
        }
        TextureEntry& e = EnsureRenderTexture(*target);
        Bind(e.Framebuffer, e.Width, e.Height);
        width = e.Width;
        height = e.Height;
        return &e;
    }

    static void ApplyState(const RenderState& state, bool mirrored, bool fullScreen) {
        if (fullScreen || state.ZTest == DepthTest::Always) {
            glDisable(GL_DEPTH_TEST);
        } else {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
        }
        glDepthMask(!fullScreen && state.ZWrite ? GL_TRUE : GL_FALSE);
        if (fullScreen || state.Cull == CullMode::Off) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(state.Cull == CullMode::Back ? GL_BACK : GL_FRONT);
            // Meshes wind outward-facing triangles counter-clockwise; a mirroring view turns that around.
            glFrontFace(mirrored ? GL_CW : GL_CCW);
        }
        switch (state.Blend) {
        case BlendMode::Off:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
        }
    }

    void SetGlobals(ProgramEntry& p, const RenderView& view, float targetWidth, float targetHeight) {
        glUniformMatrix4fv(p.View, 1, GL_FALSE, glm::value_ptr(view.View));
        glUniformMatrix4fv(p.Projection, 1, GL_FALSE, glm::value_ptr(view.Projection));
        if (p.CameraPosition >= 0) {
            glUniform3f(p.CameraPosition, view.Position.x, view.Position.y, view.Position.z);
        }
        if (p.LightDirection >= 0) {
            const Vec3 toLight = Vec3(-view.LightDirection).Normalized();
            glUniform3f(p.LightDirection, toLight.x, toLight.y, toLight.z);
        }
        setColorUniform(p.LightColor, view.LightColor);
        setColorUniform(p.AmbientColor, view.AmbientColor);
        if (p.ProjectionParams >= 0) {
            glUniform4f(p.ProjectionParams, view.Near, view.Far, 1.0f / view.Far, 0.0f);
        }
        if (p.ScreenParams >= 0) {
            glUniform4f(p.ScreenParams, targetWidth, targetHeight, 1.0f / targetWidth, 1.0f / targetHeight);
        }
        if (p.Time >= 0) {
            glUniform1f(p.Time, view.Time);
        }
        if (p.FogParams >= 0) {
            const bool fog = view.FogEnd > view.FogStart;
            glUniform4f(p.FogParams, view.FogStart, fog ? 1.0f / (view.FogEnd - view.FogStart) : 0.0f,
                        fog ? 1.0f : 0.0f, 0.0f);
        }
        setColorUniform(p.BackgroundBottom, view.BackgroundBottom);
        setColorUniform(p.BackgroundTop, view.BackgroundTop);
    }

    // Sets the material's values; `mainOverride` replaces "_MainTex" (full-screen passes). Textures are
    // uploaded first and bound after, as an upload binds to whichever unit is active.
    void SetMaterial(ProgramEntry& p, const Material& material, const Texture* mainOverride,
                     GLuint depthTexture) {
        BoundTextures.clear();
        for (const ProgramEntry::Slot& slot : p.Slots) {
            const ShaderProperty& property = slot.Property;
            switch (property.Type) {
            case ShaderPropertyType::Color:
                setColorUniform(slot.Location, material.GetColor(property.Name));
                break;
            case ShaderPropertyType::Float:
                glUniform1f(slot.Location, material.GetFloat(property.Name));
                break;
            case ShaderPropertyType::Texture: {
                std::shared_ptr<Texture> held;
                const Texture* texture = mainOverride;
                if (mainOverride == nullptr || property.Name != "_MainTex") {
                    held = material.GetTexture(property.Name);
                    texture = held.get();
                }
                const GLuint name = texture != nullptr ? EnsureTexture(*texture).Texture
                                                       : DefaultTextureName(property.DefaultTex);
                BoundTextures.emplace_back(slot.Unit, name);
                break;
            }
            }
        }
        if (p.DepthUnit >= 0) {
            BoundTextures.emplace_back(
                p.DepthUnit, depthTexture != 0 ? depthTexture : DefaultTextureName(DefaultTexture::White));
        }
        for (const auto& [unit, name] : BoundTextures) {
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
            glBindTexture(GL_TEXTURE_2D, name);
        }
        glActiveTexture(GL_TEXTURE0);
    }

    void UploadInstances() {
        const auto bytes = static_cast<GLsizeiptr>(Instances.size() * sizeof(InstanceData));
        glBindBuffer(GL_ARRAY_BUFFER, InstanceBuffer);
        if (bytes > InstanceCapacity) {
            InstanceCapacity = std::max<GLsizeiptr>(bytes, InstanceCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, InstanceCapacity, nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, Instances.data());
    }

    void DrawInstances(MeshEntry& mesh, std::size_t first, std::size_t count) {
        glBindVertexArray(mesh.Vao);
        glBindBuffer(GL_ARRAY_BUFFER, InstanceBuffer);
        const auto base = first * sizeof(InstanceData);
        for (GLuint column = 0; column < 4; ++column) {
            glVertexAttribPointer(kInstanceModelLocation + column, 4, GL_FLOAT, GL_FALSE,
                                  sizeof(InstanceData),
                                  reinterpret_cast<const void*>(base + offsetof(InstanceData, Model) +
                                                                column * 4 * sizeof(float)));
        }
        glVertexAttribPointer(kInstanceColorLocation, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<const void*>(base + offsetof(InstanceData, Color)));
        glDrawElementsInstanced(GL_TRIANGLES, mesh.IndexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(count));
        glBindVertexArray(0);
        ++Stats.DrawCalls;
        Stats.Instances += static_cast<int>(count);
        Stats.Triangles += static_cast<long long>(mesh.IndexCount / 3) * static_cast<long long>(count);
    }

    static void SetInstance(InstanceData& out, const glm::mat4& model, const Rgba& color) {
        std::memcpy(out.Model, glm::value_ptr(model), sizeof(out.Model));
        out.Color[0] = color.r;
        out.Color[1] = color.g;
        out.Color[2] = color.b;
        out.Color[3] = color.a;
    }
};

// ---------------------------------------------------------------------------------------------------------

std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(std::string& error) {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version == nullptr) {
        error = "no current GL context: open a window first (headless: SDL_VIDEODRIVER=offscreen)";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->Version = version;
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    impl->Renderer = renderer != nullptr ? renderer : "unknown";
    const bool desktop = epoxy_is_desktop_gl();
    const int glVersion = epoxy_gl_version();
    if ((desktop && glVersion < 33) || (!desktop && glVersion < 30)) {
        error = "the GL context is " + impl->Version + "; drawing needs OpenGL 3.3 core or OpenGL ES 3.0";
        return nullptr;
    }
    impl->ShaderLanguage = desktop ? ShaderDialect::Glsl330 : ShaderDialect::GlslEs300;

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    impl->HasDefaultFramebuffer = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    const std::uint8_t texels[3][4] = {{255, 255, 255, 255}, {0, 0, 0, 255}, {128, 128, 128, 255}};
    glGenTextures(3, impl->DefaultTextures);
    for (int i = 0; i < 3; ++i) {
        glBindTexture(GL_TEXTURE_2D, impl->DefaultTextures[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels[i]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    glGenBuffers(1, &impl->InstanceBuffer);
    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
        epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic")) {
        GLfloat most = 1.0f;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
        impl->MaxAnisotropy = std::min(most, 8.0f);
    }

    Shader::ParseResult copy = Shader::Parse("Internal/Copy", "built-in copy shader", kCopyShader);
    assert(copy.Asset && "the built-in copy shader parses");
    impl->CopyShader = std::move(copy.Asset);
    impl->Quad = std::make_shared<Mesh>();
    impl->Quad->Name = "Full-screen quad";
    impl->Quad->SetGeometry({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, {},
                            {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 1, 2, 0, 2, 3});

    impl->CollectGlErrors();
    if (!impl->Errors.empty()) {
        error = "the GL context fails its first calls: " + impl->Errors.front();
        return nullptr;
    }
    return std::unique_ptr<GlRenderBackend>(new GlRenderBackend(std::move(impl)));
}

GlRenderBackend::GlRenderBackend(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {
}

GlRenderBackend::~GlRenderBackend() {
    Impl& m = *mImpl;
    m.Meshes.Clear(Impl::FreeMesh);
    m.Textures.Clear(Impl::FreeTexture);
    m.Programs.Clear(Impl::FreeProgram);
    glDeleteTextures(3, m.DefaultTextures);
    glDeleteBuffers(1, &m.InstanceBuffer);
    if (m.ResolveFramebuffer != 0) {
        glDeleteFramebuffers(1, &m.ResolveFramebuffer);
        glDeleteRenderbuffers(1, &m.ResolveColor);
    }
    if (m.ScreenFramebuffer != 0) {
        glDeleteFramebuffers(1, &m.ScreenFramebuffer);
        glDeleteRenderbuffers(1, &m.ScreenColor);
        glDeleteRenderbuffers(1, &m.ScreenDepth);
    }
}

std::string GlRenderBackend::Description() const {
    return mImpl->Version + " on " + mImpl->Renderer;
}
int GlRenderBackend::SetMultisampling(int samples) {
    Impl& m = *mImpl;
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    const int chosen = std::clamp(samples, 0, static_cast<int>(most));
    if (chosen != m.Samples) {
        m.Samples = chosen;
        if (m.ScreenFramebuffer != 0) {
            const int width = m.ScreenWidth;
            const int height = m.ScreenHeight;
            m.ScreenWidth = m.ScreenHeight = 0; // remade at the next use, with the new sample count
            m.EnsureScreen(width, height);
        }
    }
    return m.Samples;
}

int GlRenderBackend::Multisampling() const {
    return mImpl->Samples;
}

void GlRenderBackend::SetWindowVisible(bool visible) noexcept {
    mImpl->WindowVisible = visible;
}

ShaderDialect GlRenderBackend::Dialect() const {
    return mImpl->ShaderLanguage;
}
RenderStats GlRenderBackend::Stats() const {
    return mImpl->Stats;
}
int GlRenderBackend::ScreenWidth() const {
    return mImpl->ScreenWidth;
}
int GlRenderBackend::ScreenHeight() const {
    return mImpl->ScreenHeight;
}

std::vector<std::string> GlRenderBackend::TakeErrors() {
    mImpl->CollectGlErrors();
    return std::exchange(mImpl->Errors, {});
}

void GlRenderBackend::BeginFrame(int screenWidth, int screenHeight) {
    mImpl->EnsureScreen(std::max(screenWidth, 1), std::max(screenHeight, 1));
    mImpl->Stats = {};
}

void GlRenderBackend::Draw(const RenderView& view, std::span<const DrawItem> items) {
    Impl& m = *mImpl;
    ++m.DrawSerial;
    m.Time = view.Time;
    int width = 0;
    int height = 0;
    if (TextureEntry* target = m.BindTarget(view.Target, width, height)) {
        target->Near = view.Near;
        target->Far = view.Far;
    }

    if (view.Clear != ClearMode::None) {
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        GLbitfield bits = GL_DEPTH_BUFFER_BIT;
        if (view.Clear == ClearMode::ColorAndDepth) {
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glClearColor(view.Background.r, view.Background.g, view.Background.b, view.Background.a);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        glClear(bits);
    }

    m.Order.clear();
    m.Keys.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (item.Geometry == nullptr || item.Surface == nullptr || item.Geometry->Indices().empty()) {
            continue;
        }
        const Shader* shader = item.Surface->GetShader().get();
        if (shader == nullptr) {
            m.Report("material '" + item.Surface->Name + "' has no shader; its objects are not drawn");
            continue;
        }
        // Sort keys are taken once per item, not in every comparison; the index keeps the sort stable
        // without the buffer std::stable_sort would allocate.
        DrawKey& key = m.Keys[i];
        key = {};
        key.Queue = static_cast<int>(shader->State().Queue);
        key.Index = i;
        if (shader->State().Queue == RenderQueue::Transparent) {
            key.Farness = (view.View * item.Model[3]).z; // view space looks down -z
        } else {
            key.Shader = shader->Id();
            key.Mesh = item.Geometry->Id();
            key.Texture = reinterpret_cast<std::uintptr_t>(item.Surface->GetTexture("_MainTex").get());
        }
        m.Order.push_back(i);
    }
    std::sort(m.Order.begin(), m.Order.end(),
              [&](std::size_t a, std::size_t b) { return m.Keys[a] < m.Keys[b]; });

    m.Instances.resize(m.Order.size());
    for (std::size_t k = 0; k < m.Order.size(); ++k) {
        Impl::SetInstance(m.Instances[k], items[m.Order[k]].Model, items[m.Order[k]].Color);
    }
    if (m.Order.empty()) {
        return;
    }
    m.UploadInstances();

    const bool mirrored = glm::determinant(glm::mat3(view.View)) < 0.0f;
    std::size_t start = 0;
    while (start < m.Order.size()) {
        const DrawItem& first = items[m.Order[start]];
        std::size_t end = start + 1;
        while (end < m.Order.size()) {
            const DrawItem& next = items[m.Order[end]];
            if (next.Geometry != first.Geometry || !next.Surface->DrawsLike(*first.Surface)) {
                break;
            }
            ++end;
        }
        const Shader& shader = *first.Surface->GetShader();
        ProgramEntry& program = m.EnsureProgram(shader);
        if (!program.Failed) {
            MeshEntry& mesh = m.EnsureMesh(*first.Geometry);
            glUseProgram(program.Program);
            if (program.GlobalsSerial != m.DrawSerial) {
                program.GlobalsSerial = m.DrawSerial;
                m.SetGlobals(program, view, static_cast<float>(width), static_cast<float>(height));
            }
            m.SetMaterial(program, *first.Surface, nullptr, 0);
            Impl::ApplyState(shader.State(), mirrored, false);
            m.DrawInstances(mesh, start, end - start);
        }
        start = end;
    }
    glDepthMask(GL_TRUE);
}

void GlRenderBackend::Blit(const Texture* source, RenderTexture* destination, const Material* material) {
    Impl& m = *mImpl;
    assert((source == nullptr || source != destination) && "a pass cannot read the texture it draws into");
    ++m.DrawSerial;
    const Shader* shader =
        material != nullptr && material->GetShader() ? material->GetShader().get() : m.CopyShader.get();
    ProgramEntry& program = m.EnsureProgram(*shader);
    if (program.Failed) {
        return;
    }
    // Upload the source before binding the target: making a render texture binds its framebuffer.
    GLuint depth = 0;
    RenderView view;
    if (source != nullptr) {
        TextureEntry& e = m.EnsureTexture(*source);
        depth = e.Depth;
        view.Near = e.Near;
        view.Far = e.Far;
    }
    view.Time = m.Time;
    int width = 0;
    int height = 0;
    m.BindTarget(destination, width, height);
    glUseProgram(program.Program);
    m.SetGlobals(program, view, static_cast<float>(width), static_cast<float>(height));
    program.GlobalsSerial = m.DrawSerial;
    const Material copy(m.CopyShader);
    m.SetMaterial(program, material != nullptr ? *material : copy, source, depth);
    Impl::ApplyState(shader->State(), false, true);

    m.Instances.resize(1);
    Impl::SetInstance(m.Instances[0], glm::mat4(1.0f),
                      material != nullptr ? material->GetColor("_Color") : Rgba::White());
    m.UploadInstances();
    m.DrawInstances(m.EnsureMesh(*m.Quad), 0, 1);
}

void GlRenderBackend::EndFrame() {
    Impl& m = *mImpl;
    if (m.WindowVisible && m.HasDefaultFramebuffer && m.ScreenFramebuffer != 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m.ResolvedScreen());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, m.ScreenWidth, m.ScreenHeight, 0, 0, m.ScreenWidth, m.ScreenHeight,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    m.Meshes.Purge(Impl::FreeMesh);
    m.Textures.Purge(Impl::FreeTexture);
    m.Programs.Purge(Impl::FreeProgram);
    m.CollectGlErrors();
}

void GlRenderBackend::Finish() {
    glFinish();
}

std::shared_ptr<Texture2D> GlRenderBackend::ReadPixels(const RenderTexture* source) {
    Impl& m = *mImpl;
    int width = m.ScreenWidth;
    int height = m.ScreenHeight;
    if (source == nullptr) {
        m.EnsureScreen(std::max(width, 1), std::max(height, 1));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m.ResolvedScreen());
    } else {
        const TextureEntry& e = m.EnsureRenderTexture(*source);
        width = e.Width;
        height = e.Height;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, e.Framebuffer);
    }
    auto image = std::make_shared<Texture2D>(width, height);
    image->Name = source != nullptr ? source->Name : "Screen";
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image->MutablePixels().data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return image;
}

bool GlRenderBackend::CopyTexture(const Texture& source, Texture2D& destination) {
    if (const auto* cpu = dynamic_cast<const Texture2D*>(&source)) {
        // The copy's upload at its next use carries the pixels to the device.
        return Texture2D::Copy(*cpu, destination);
    }
    const auto& target = static_cast<const RenderTexture&>(source);
    if (target.Width() != destination.Width() || target.Height() != destination.Height()) {
        return false;
    }
    const TextureEntry& e = mImpl->EnsureRenderTexture(target);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, e.Framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, e.Width, e.Height, GL_RGBA, GL_UNSIGNED_BYTE, destination.MutablePixels().data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    destination.Apply();
    return true;
}

std::string GlRenderBackend::CheckShader(const Shader& shader, ShaderDialect dialect) {
    std::string log;
    const GLuint program = buildProgram(shader, dialect, log);
    if (program == 0) {
        return shader.File() + ": " + log;
    }
    glDeleteProgram(program);
    return {};
}
