/*
 * Draws lists of items as instanced batches and runs full-screen passes through the same path.
 * Draw binds and clears the target, then drawItems sorts the items, writes their matrices and
 * colours into one buffer and issues one draw per run of neighbours with the same mesh and a like
 * material; Blit does this with one quad and one instance. Both refill the shared instance buffer
 * before drawing, so nothing in it outlives a call. A serial raised by each call tells which
 * programs already hold its globals. Create must come first and Free last, both with the GL
 * context current.
 */
#include "engine/render/internal/GlDrawing.h"

#include "engine/core/Assert.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <tuple>

// Nothing is uploaded in the middle of a batch. Only calls of the GLES 3.0 subset are used, so the same code
// serves desktop GL 3.3 core and GLES 3 / WebGL2.

namespace {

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

// A uniform the linked program does not use has location -1, so the call is skipped.
void setColorUniform(GLint location, const Rgba& c) {
    if (location >= 0) {
        glUniform4f(location, c.r, c.g, c.b, c.a);
    }
}

} // namespace

// Compares field by field: the queue decides first, and the index last, so no two items of one
// list tie. Transparent items leave Shader, Mesh and Texture at their defaults, which makes
// Farness the field that orders them; opaque items leave Farness alone and are grouped instead.
bool GlDrawing::DrawKey::operator<(const DrawKey& o) const {
    return std::tie(Queue, Shader, Mesh, Texture, Farness, Index) <
           std::tie(o.Queue, o.Shader, o.Mesh, o.Texture, o.Farness, o.Index);
}

void GlDrawing::Create(ShaderDialect dialect) {
    mDialect = dialect;
    glGenBuffers(1, &mInstanceBuffer);
    Shader::ParseResult copy = Shader::Parse("Internal/Copy", "built-in copy shader", kCopyShader);
    GAME_ASSERT(copy.Asset, "the built-in copy shader parses");
    mCopyShader = std::move(copy.Asset);
    mQuad = std::make_shared<Mesh>();
    mQuad->Name = "Full-screen quad";
    // The corners are already in clip space, so the copy shader passes them on without a matrix
    // and the quad covers the target whatever its size.
    mQuad->SetGeometry({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, {}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
                       {0, 1, 2, 0, 2, 3});
}

// Only the instance buffer is owned here; the device copies of the quad and the copy shader are
// held by the resource cache. GL ignores the name 0, so a second call deletes nothing.
void GlDrawing::Free() {
    glDeleteBuffers(1, &mInstanceBuffer);
    mInstanceBuffer = 0;
}

void GlDrawing::Draw(const RenderView& view, std::span<const DrawItem> items, GlResourceCache& cache,
                     GlState& state) {
    // A new serial makes the globals in every program stale, so each is given this view's values
    // at its first batch.
    ++mDrawSerial;
    // Kept for Blit, which is given no view to take the time from.
    mTime = view.Time;
    int width = 0;
    int height = 0;
    // The planes are stored with the render texture so that a later Blit reading its depth can
    // pass them to the shader. The screen has no entry, so nothing is stored for it.
    if (GlTexture* target = bindTarget(view.Target, width, height, cache, state)) {
        target->Near = view.Near;
        target->Far = view.Far;
    }

    if (view.Clear != ClearMode::None) {
        // glClear obeys the scissor box and the write masks. Blit leaves depth writes off, so
        // without raising the mask here the depth of the next view would not be cleared. The
        // view's own box is set only afterwards: the clear covers the whole target.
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
    if (view.Scissor) {
        glEnable(GL_SCISSOR_TEST);
        // GL rejects a negative size; clamped to 0 the box is empty and nothing is drawn.
        glScissor(view.Scissor->X, view.Scissor->Y, std::max(view.Scissor->Width, 0),
                  std::max(view.Scissor->Height, 0));
    }
    drawItems(view, items, width, height, cache, state);
    // Blits and later views draw unclipped.
    if (view.Scissor) glDisable(GL_SCISSOR_TEST);
}

// Works on indices: mKeys has one slot per item, mOrder lists the items that will be drawn.
// Skipped items keep an old key in their slot, which is harmless because the sort reads only the
// slots named in mOrder.
void GlDrawing::drawItems(const RenderView& view, std::span<const DrawItem> items, int width, int height,
                          GlResourceCache& cache, GlState& state) {
    mOrder.clear();
    mKeys.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (item.Geometry == nullptr || item.Surface == nullptr || item.Geometry->Indices().empty()) {
            continue;
        }
        const Shader* shader = item.Surface->GetShader().get();
        if (shader == nullptr) {
            state.Report("material '" + item.Surface->Name + "' has no shader; its objects are not drawn");
            continue;
        }
        // Sort keys are taken once per item, not in every comparison; the index keeps the sort stable
        // without the buffer std::stable_sort would allocate.
        DrawKey& key = mKeys[i];
        key = {};
        key.Queue = static_cast<int>(shader->State().Queue);
        key.Index = i;
        if (shader->State().Queue == RenderQueue::Transparent) {
            // Model[3] is the object's origin, so depth is judged by that point and not by the
            // nearest vertex. An item at z -10 sorts before one at -3: the far one is drawn first
            // and the near one blends over it.
            key.Farness = (view.View * item.Model[3]).z; // view space looks down -z
        } else {
            key.Shader = shader->Id();
            key.Mesh = item.Geometry->Id();
            // The address serves only to bring equal textures together and is not followed, so the
            // order between different textures may change from run to run.
            key.Texture = reinterpret_cast<std::uintptr_t>(item.Surface->GetTexture("_MainTex").get());
        }
        mOrder.push_back(i);
    }
    std::sort(mOrder.begin(), mOrder.end(),
              [&](std::size_t a, std::size_t b) { return mKeys[a] < mKeys[b]; });

    // Instances are stored in sorted order, so each batch is one unbroken range. With mOrder {4,
    // 1, 3} and items 4 and 1 alike, slots 0 and 1 make the first draw and slot 2 the second.
    mInstances.resize(mOrder.size());
    for (std::size_t k = 0; k < mOrder.size(); ++k) {
        setInstance(mInstances[k], items[mOrder[k]].Model, items[mOrder[k]].Color);
    }
    if (mOrder.empty()) {
        return;
    }
    uploadInstances();

    // A negative determinant means the view flips handedness, which reverses the winding of the
    // triangles on screen.
    const bool mirrored = glm::determinant(glm::mat3(view.View)) < 0.0f;
    std::size_t start = 0;
    while (start < mOrder.size()) {
        const DrawItem& first = items[mOrder[start]];
        std::size_t end = start + 1;
        // Only neighbours are joined, each compared with the batch's first item. Like transparent
        // items with another one between them in depth stay separate draws, as joining them would
        // break the back-to-front order.
        while (end < mOrder.size()) {
            const DrawItem& next = items[mOrder[end]];
            if (next.Geometry != first.Geometry || !next.Surface->DrawsLike(*first.Surface)) {
                break;
            }
            ++end;
        }
        const Shader& shader = *first.Surface->GetShader();
        GlProgram& program = cache.EnsureProgram(shader, mDialect, state);
        // A program that failed to build drops its own batch; the loop still moves on to the next.
        if (!program.Failed) {
            GlMesh& mesh = cache.EnsureMesh(*first.Geometry);
            glUseProgram(program.Program);
            if (program.GlobalsSerial != mDrawSerial) {
                program.GlobalsSerial = mDrawSerial;
                setGlobals(program, view, static_cast<float>(width), static_cast<float>(height));
            }
            setMaterial(program, *first.Surface, nullptr, 0, cache, state);
            // Making a render texture for the material clears it unclipped; the box itself stays set.
            if (view.Scissor) glEnable(GL_SCISSOR_TEST);
            applyState(shader.State(), mirrored, false);
            drawInstances(mesh, start, end - start);
        }
        start = end;
    }
    // The last batch may have turned depth writes off, and that mask would also hold back a later
    // depth clear.
    glDepthMask(GL_TRUE);
}

// A null destination is the screen. Without a material, or with one that has no shader, the copy
// shader is used; without a source, "_MainTex" comes from the material.
void GlDrawing::Blit(const Texture* source, RenderTexture* destination, const Material* material,
                     GlResourceCache& cache, GlState& state) {
    GAME_ASSERT(source == nullptr || source != destination, "a pass cannot read the texture it draws into");
    ++mDrawSerial;
    const Shader* shader =
        material != nullptr && material->GetShader() ? material->GetShader().get() : mCopyShader.get();
    GlProgram& program = cache.EnsureProgram(*shader, mDialect, state);
    if (program.Failed) {
        return;
    }
    // Upload the source before binding the target: making a render texture binds its framebuffer.
    GLuint depth = 0;
    RenderView view;
    // The planes recorded when the source was drawn go into this pass's globals, so they match the
    // depth texture it reads.
    if (source != nullptr) {
        GlTexture& e = cache.EnsureTexture(*source, state);
        depth = e.Depth;
        view.Near = e.Near;
        view.Far = e.Far;
    }
    view.Time = mTime;
    int width = 0;
    int height = 0;
    bindTarget(destination, width, height, cache, state);
    glUseProgram(program.Program);
    setGlobals(program, view, static_cast<float>(width), static_cast<float>(height));
    program.GlobalsSerial = mDrawSerial;
    const Material copy(mCopyShader);
    setMaterial(program, material != nullptr ? *material : copy, source, depth, cache, state);
    // Full-screen mode switches off depth test, depth writes and culling; of the shader's state
    // only the blend mode counts.
    applyState(shader->State(), false, true);

    mInstances.resize(1);
    setInstance(mInstances[0], glm::mat4(1.0f),
                material != nullptr ? material->GetColor("_Color") : Rgba::White());
    uploadInstances();
    drawInstances(cache.EnsureMesh(*mQuad), 0, 1);
}

// Binds the target for drawing; returns its entry for render textures, null for the screen.
GlTexture* GlDrawing::bindTarget(RenderTexture* target, int& width, int& height, GlResourceCache& cache,
                                 GlState& state) {
    if (target == nullptr) {
        // A framebuffer cannot have a side of 0, so the screen is at least 1 x 1 pixel. The size
        // is read back from the state afterwards, not taken from the earlier values.
        state.EnsureScreen(std::max(state.ScreenWidth, 1), std::max(state.ScreenHeight, 1));
        state.Bind(state.ScreenFramebuffer, state.ScreenWidth, state.ScreenHeight);
        width = state.ScreenWidth;
        height = state.ScreenHeight;
        return nullptr;
    }
    GlTexture& e = cache.EnsureRenderTexture(*target, state);
    state.Bind(e.Framebuffer, e.Width, e.Height);
    width = e.Width;
    height = e.Height;
    return &e;
}

// Sets each of these states anew for every batch, so it relies on nothing a previous batch or pass
// left behind.
void GlDrawing::applyState(const RenderState& renderState, bool mirrored, bool fullScreen) {
    // With the test disabled GL writes no depth either, so such a draw leaves the depth buffer as
    // it was.
    if (fullScreen || renderState.ZTest == DepthTest::Always) {
        glDisable(GL_DEPTH_TEST);
    } else {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    }
    glDepthMask(!fullScreen && renderState.ZWrite ? GL_TRUE : GL_FALSE);
    if (fullScreen || renderState.Cull == CullMode::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(renderState.Cull == CullMode::Back ? GL_BACK : GL_FRONT);
        // Meshes wind outward-facing triangles counter-clockwise; a mirroring view turns that around.
        glFrontFace(mirrored ? GL_CW : GL_CCW);
    }
    switch (renderState.Blend) {
    case BlendMode::Off:
        glDisable(GL_BLEND);
        break;
    case BlendMode::Alpha:
        glEnable(GL_BLEND);
        // Alpha has its own factors so that the target's alpha adds up as coverage. Alpha 0.5 over
        // an opaque pixel gives 0.5 + 1 * 0.5 = 1; with the colour factors it would be 0.25 + 0.5
        // = 0.75, and the target would turn partly transparent.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Additive:
        glEnable(GL_BLEND);
        // Adds the colour scaled by its alpha: 0.4 at alpha 0.5 brightens the target by 0.2.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    }
}

// glUniform writes to the program in use, so the caller must have made `p` current.
void GlDrawing::setGlobals(GlProgram& p, const RenderView& view, float targetWidth, float targetHeight) {
    glUniformMatrix4fv(p.View, 1, GL_FALSE, glm::value_ptr(view.View));
    glUniformMatrix4fv(p.Projection, 1, GL_FALSE, glm::value_ptr(view.Projection));
    if (p.CameraPosition >= 0) {
        glUniform3f(p.CameraPosition, view.Position.x, view.Position.y, view.Position.z);
    }
    if (p.LightDirection >= 0) {
        // The view holds the direction the light travels; shaders are given the unit vector
        // towards the light.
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
        // From 20 to 100 the scale is 1 / 80 = 0.0125, so a distance of 60 gives (60 - 20) *
        // 0.0125 = 0.5. An end not beyond the start sends zeros for scale and switch, which also
        // avoids dividing by zero.
        const bool fog = view.FogEnd > view.FogStart;
        glUniform4f(p.FogParams, view.FogStart, fog ? 1.0f / (view.FogEnd - view.FogStart) : 0.0f,
                    fog ? 1.0f : 0.0f, 0.0f);
    }
    setColorUniform(p.BackgroundBottom, view.BackgroundBottom);
    setColorUniform(p.BackgroundTop, view.BackgroundTop);
}

// Sets the material's values; `mainOverride` replaces "_MainTex" (full-screen passes). Textures are uploaded
// first and bound after, as an upload binds to whichever unit is active.
void GlDrawing::setMaterial(GlProgram& p, const Material& material, const Texture* mainOverride,
                            GLuint depthTexture, GlResourceCache& cache, GlState& state) {
    mBoundTextures.clear();
    for (const GlProgram::Slot& slot : p.Slots) {
        const ShaderProperty& property = slot.Property;
        switch (property.Type) {
        case ShaderPropertyType::Color:
            setColorUniform(slot.Location, material.GetColor(property.Name));
            break;
        case ShaderPropertyType::Float:
            glUniform1f(slot.Location, material.GetFloat(property.Name));
            break;
        case ShaderPropertyType::Texture: {
            // Keeps the material's texture alive while the cache uploads it; afterwards only its
            // GL name is needed.
            std::shared_ptr<Texture> held;
            const Texture* texture = mainOverride;
            if (mainOverride == nullptr || property.Name != "_MainTex") {
                held = material.GetTexture(property.Name);
                texture = held.get();
            }
            const GLuint name = texture != nullptr ? cache.EnsureTexture(*texture, state).Texture
                                                   : cache.DefaultTextureName(property.DefaultTex);
            mBoundTextures.emplace_back(slot.Unit, name);
            break;
        }
        }
    }
    // A pass without a depth texture samples white instead, which reads as 1, the far end of the
    // depth range.
    if (p.DepthUnit >= 0) {
        mBoundTextures.emplace_back(
            p.DepthUnit, depthTexture != 0 ? depthTexture : cache.DefaultTextureName(DefaultTexture::White));
    }
    for (const auto& [unit, name] : mBoundTextures) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, name);
    }
    glActiveTexture(GL_TEXTURE0);
}

void GlDrawing::uploadInstances() {
    const auto bytes = static_cast<GLsizeiptr>(mInstances.size() * sizeof(InstanceData));
    glBindBuffer(GL_ARRAY_BUFFER, mInstanceBuffer);
    if (bytes > mInstanceCapacity) {
        // Doubling keeps a slowly growing scene from reallocating each frame: with room for 8000
        // bytes, a need of 8080 makes it 16000, while a need of 40000 is met exactly.
        mInstanceCapacity = std::max<GLsizeiptr>(bytes, mInstanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, mInstanceCapacity, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, mInstances.data());
}

// glDrawElementsInstanced has no first-instance argument in GL 3.3 or ES 3.0, so the attribute
// pointers are moved to the batch's first instance instead. Enabling the arrays and their
// per-instance divisor is not done here; the mesh's vertex array must already have both.
void GlDrawing::drawInstances(GlMesh& mesh, std::size_t first, std::size_t count) {
    glBindVertexArray(mesh.Vao);
    glBindBuffer(GL_ARRAY_BUFFER, mInstanceBuffer);
    const auto base = first * sizeof(InstanceData);
    // A matrix attribute takes four consecutive locations, one per column.
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(
            kGlInstanceModelLocation + column, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
            reinterpret_cast<const void*>(base + offsetof(InstanceData, Model) + column * 4 * sizeof(float)));
    }
    glVertexAttribPointer(kGlInstanceColorLocation, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<const void*>(base + offsetof(InstanceData, Color)));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.IndexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
    // Unbound so that an index buffer bound later does not end up in this mesh's vertex array.
    glBindVertexArray(0);
    ++mStats.DrawCalls;
    mStats.Instances += static_cast<int>(count);
    // 36 indices drawn 10 times count as 12 * 10 = 120 triangles.
    mStats.Triangles += static_cast<long long>(mesh.IndexCount / 3) * static_cast<long long>(count);
}

void GlDrawing::setInstance(InstanceData& out, const glm::mat4& model, const Rgba& color) {
    // glm stores matrices column by column, the layout the four column attributes read.
    std::memcpy(out.Model, glm::value_ptr(model), sizeof(out.Model));
    out.Color[0] = color.r;
    out.Color[1] = color.g;
    out.Color[2] = color.b;
    out.Color[3] = color.a;
}
