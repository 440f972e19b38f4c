/*
 * Reads shader assets, a header of @ directives followed by a vertex and a fragment section, and
 * assembles the GLSL to compile for each stage. The resource store calls loadShader, which names
 * the shader and runs Parse; Find goes through the store and logs a failure. Source later puts the
 * version line, the shared uniforms, the declared properties and the stage's inputs or output in
 * front of the stored section. Directives must precede the first section, because from there on
 * each line is shader code until the next section marker.
 */
#include "engine/render/Shader.h"

#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/internal/Loaders.h"
#include "engine/render/TextWords.h"

#include <sstream>

namespace {

// Names the backend binds for every draw; a stage that does not use one loses it at link time.
constexpr std::string_view kCommonPrelude = R"(uniform mat4 u_View;
uniform mat4 u_Projection;
uniform vec3 u_CameraPosition;
uniform vec3 u_LightDirection;
uniform vec4 u_LightColor;
uniform vec4 u_AmbientColor;
uniform vec4 u_ProjectionParams;
uniform vec4 u_ScreenParams;
uniform float u_Time;
uniform sampler2D _CameraDepthTexture;
uniform vec4 u_FogParams; // start, 1 / (end - start), 1 while fog is on
uniform vec4 u_BackgroundBottom;
uniform vec4 u_BackgroundTop;
// In the fragment stage per pixel: a long wall fades along its length, not as a whole from its corners.
float FogFactor(vec3 world) {
    return u_FogParams.z * clamp((distance(world, u_CameraPosition) - u_FogParams.x) * u_FogParams.y, 0.0, 1.0);
}
#ifndef VERTEX
vec3 ApplyFog(vec3 colour, float fog) {
    vec3 behind = mix(u_BackgroundBottom.rgb, u_BackgroundTop.rgb, gl_FragCoord.y * u_ScreenParams.w);
    return mix(colour, behind, fog);
}
#endif
)";

// A mat4 attribute takes four locations, so i_Model fills 3 to 6 and i_Color has to start at 7.
constexpr std::string_view kVertexPrelude = R"(layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_Uv;
layout(location = 3) in mat4 i_Model;
layout(location = 7) in vec4 i_Color;
)";

constexpr std::string_view kFragmentPrelude = "layout(location = 0) out vec4 o_Color;\n";

// Property names are written into the source as uniform names, so they are held to GLSL's rules
// here: "_Color" passes, while "2nd", "a-b" and "a__b" fail, double underscores being reserved.
bool isIdentifier(std::string_view name) {
    if (name.empty() || (name[0] >= '0' && name[0] <= '9') || name.find("__") != std::string_view::npos) {
        return false;
    }
    for (const char c : name) {
        if (!(c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    return true;
}

template <class Enum> struct Choice {
    std::string_view Word;
    Enum Value;
};

// Leaves out untouched when no word matches. The array is taken by reference so that the compiler
// deduces its length from the table.
template <class Enum, std::size_t N>
bool choose(std::string_view word, const Choice<Enum> (&choices)[N], Enum& out) {
    for (const auto& c : choices) {
        if (c.Word == word) {
            out = c.Value;
            return true;
        }
    }
    return false;
}

constexpr std::string_view kFolder = "Shaders/";

std::shared_ptr<const Shader> loadShader(const AssetBytes& bytes) {
    std::string name = bytes.Path;
    // The asset path "Shaders/Sky" becomes the name "Sky", which is what Find expects;
    // ResourcePath puts the folder back.
    if (name.starts_with(kFolder)) {
        name.erase(0, kFolder.size());
    }
    Shader::ParseResult parsed = Shader::Parse(std::move(name), bytes.File, bytes.Text());
    if (!parsed.Asset) {
        bytes.Problems.push_back({bytes.File, {}, parsed.Line, 0, parsed.Reason});
    }
    return std::move(parsed.Asset);
}

} // namespace

std::string Shader::ResourcePath(std::string_view name) {
    return std::string(kFolder) + std::string(name);
}

std::shared_ptr<const Shader> Shader::Find(std::string_view name) {
    return Find(name, ResourceStore::Current());
}

// Logs the load problems and returns null on failure, so callers must check the result.
std::shared_ptr<const Shader> Shader::Find(std::string_view name, ResourceStore& store) {
    LoadResult<const Shader> loaded = store.TryLoad<const Shader>(ResourcePath(name));
    if (!loaded) {
        Log::Error("shader '" + std::string(name) + "' is not available: " + ToString(loaded.Problems));
    }
    return std::move(loaded.Asset);
}

// Returns null for an undeclared name. The pointer refers into mProperties and holds only while
// that list does not change, so Parse merely compares it with null.
const ShaderProperty* Shader::FindProperty(std::string_view name) const {
    for (const ShaderProperty& p : mProperties) {
        if (p.Name == name) {
            return &p;
        }
    }
    return nullptr;
}

// Goes through the text line by line and stops at the first error. Header lines set properties and
// render state, and section lines are stored as they are. On success the result carries the shader
// and no reason.
Shader::ParseResult Shader::Parse(std::string name, std::string_view file, std::string_view text) {
    std::shared_ptr<Shader> shader(new Shader());
    shader->mName = std::move(name);
    shader->mFile = std::string(file);

    enum class Section { Header, Vertex, Fragment } section = Section::Header;
    bool sawVertex = false;
    bool sawFragment = false;
    bool queueSet = false;
    int lineNumber = 0;
    std::size_t pos = 0;
    // Captures by reference, so it reports the line being read when it is called, not the one
    // where it was defined.
    auto fail = [&](const std::string& reason) {
        return ParseResult{nullptr,
                           std::string(file) + ": line " + std::to_string(lineNumber) + ": " + reason,
                           lineNumber, reason};
    };

    // The test is <= so that text ending in a newline yields one last empty line and empty text is
    // still read once; pos then moves past the size and the loop ends.
    while (pos <= text.size()) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        const auto w = textwords::Split(line);

        // Markers are looked for before anything else, inside a section too, so the two sections
        // can come in either order and one ends where the other begins.
        if (!w.empty() && (w[0] == "@vertex" || w[0] == "@fragment")) {
            const bool vertex = w[0] == "@vertex";
            if ((vertex && sawVertex) || (!vertex && sawFragment)) {
                return fail("a second " + std::string(w[0]) + " section");
            }
            (vertex ? sawVertex : sawFragment) = true;
            section = vertex ? Section::Vertex : Section::Fragment;
            (vertex ? shader->mVertexLine : shader->mFragmentLine) = lineNumber + 1;
            continue;
        }
        if (section != Section::Header) {
            // Blank lines and comments are kept, or the line numbers in compile errors would drift
            // from the asset's.
            std::string& body = section == Section::Vertex ? shader->mVertex : shader->mFragment;
            body.append(line).push_back('\n');
            continue;
        }
        if (w.empty() || w[0].starts_with("//")) {
            continue;
        }
        if (w[0] == "@property") {
            // Checked first because the name and type are read from w[1] and w[2] below.
            if (w.size() < 3) {
                return fail("@property needs a name and a type (color, float or texture)");
            }
            ShaderProperty p;
            p.Name = std::string(w[1]);
            if (!isIdentifier(p.Name)) {
                return fail("property name '" + p.Name + "' is not a GLSL identifier");
            }
            // Source writes one uniform for each property, so a repeated name would be declared
            // twice in the GLSL.
            if (shader->FindProperty(p.Name) != nullptr) {
                return fail("property '" + p.Name + "' is declared twice");
            }
            if (w[2] == "color") {
                p.Type = ShaderPropertyType::Color;
                float c[4];
                // Seven words make a whole line, as in "@property _Color color 1 0.5 0 1". The
                // count comes first so that a short line fails before a missing word is read.
                if (w.size() != 7 || !textwords::ParseFloat(w[3], c[0]) ||
                    !textwords::ParseFloat(w[4], c[1]) || !textwords::ParseFloat(w[5], c[2]) ||
                    !textwords::ParseFloat(w[6], c[3])) {
                    return fail("color property '" + p.Name + "' needs four numbers r g b a");
                }
                p.DefaultColor = {c[0], c[1], c[2], c[3]};
            } else if (w[2] == "float") {
                p.Type = ShaderPropertyType::Float;
                if (w.size() != 4 || !textwords::ParseFloat(w[3], p.DefaultFloat)) {
                    return fail("float property '" + p.Name + "' needs one number");
                }
            } else if (w[2] == "texture") {
                p.Type = ShaderPropertyType::Texture;
                static constexpr Choice<DefaultTexture> kTextures[] = {{"white", DefaultTexture::White},
                                                                       {"black", DefaultTexture::Black},
                                                                       {"grey", DefaultTexture::Grey}};
                // The default is a word rather than a number or a path, and it must be the last
                // word on the line.
                if (w.size() != 4 || !choose(w[3], kTextures, p.DefaultTex)) {
                    return fail("texture property '" + p.Name + "' needs a default: white, black or grey");
                }
            } else {
                return fail("unknown property type '" + std::string(w[2]) +
                            "' (use color, float or texture)");
            }
            shader->mProperties.push_back(std::move(p));
            continue;
        }

        static constexpr Choice<BlendMode> kBlend[] = {
            {"off", BlendMode::Off}, {"alpha", BlendMode::Alpha}, {"additive", BlendMode::Additive}};
        static constexpr Choice<CullMode> kCull[] = {
            {"back", CullMode::Back}, {"front", CullMode::Front}, {"off", CullMode::Off}};
        static constexpr Choice<DepthTest> kZTest[] = {{"lequal", DepthTest::LessEqual},
                                                       {"always", DepthTest::Always}};
        static constexpr Choice<bool> kOnOff[] = {{"on", true}, {"off", false}};
        static constexpr Choice<RenderQueue> kQueue[] = {{"geometry", RenderQueue::Geometry},
                                                         {"sky", RenderQueue::Sky},
                                                         {"decal", RenderQueue::Decal},
                                                         {"transparent", RenderQueue::Transparent}};
        RenderState& state = shader->mState;
        bool known = true;
        // Each state directive takes exactly one value. As valid comes first in the && below, w[1]
        // is read only when it exists.
        bool valid = w.size() == 2;
        if (w[0] == "@blend") {
            valid = valid && choose(w[1], kBlend, state.Blend);
        } else if (w[0] == "@cull") {
            valid = valid && choose(w[1], kCull, state.Cull);
        } else if (w[0] == "@ztest") {
            valid = valid && choose(w[1], kZTest, state.ZTest);
        } else if (w[0] == "@zwrite") {
            valid = valid && choose(w[1], kOnOff, state.ZWrite);
        } else if (w[0] == "@queue") {
            valid = valid && choose(w[1], kQueue, state.Queue);
            // Remembered so that the default chosen after the loop does not override a queue the
            // shader names itself.
            queueSet = true;
        } else {
            known = false;
        }
        // Comes before the value check, so a misspelt directive is reported as unknown whatever
        // follows it.
        if (!known) {
            return fail(
                "unknown directive '" + std::string(w[0]) +
                "' (expected @property, @blend, @cull, @zwrite, @ztest, @queue, @vertex or @fragment)");
        }
        if (!valid) {
            return fail("bad value for " + std::string(w[0]));
        }
    }
    // A missing section belongs to no line, so the line is reported as 0 and left out of the
    // message. When both are missing, @vertex is named.
    if (!sawVertex || !sawFragment) {
        const std::string reason = std::string("no ") + (sawVertex ? "@fragment" : "@vertex") + " section";
        return ParseResult{nullptr, std::string(file) + ": " + reason, 0, reason};
    }
    // Decided after the loop because @blend and @queue may come in either order. "@blend alpha"
    // alone selects the transparent queue; adding "@queue geometry" keeps geometry.
    if (!queueSet && shader->mState.Blend != BlendMode::Off) {
        shader->mState.Queue = RenderQueue::Transparent;
    }
    return {std::move(shader), {}, 0, {}};
}

// Builds the full text for one stage, and the order matters: #version has to come first, the
// stage's define must precede the shared prelude that tests VERTEX, and the uniforms must be
// declared before the code that uses them.
std::string Shader::Source(ShaderStage stage, ShaderDialect dialect) const {
    std::ostringstream out;
    if (dialect == ShaderDialect::Glsl330) {
        out << "#version 330 core\n";
    } else {
        // GLSL ES gives fragment shaders no default float precision, so one must be set before the
        // prelude declares its uniforms.
        out << "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n";
    }
    out << (stage == ShaderStage::Vertex ? "#define VERTEX 1\n" : "#define FRAGMENT 1\n");
    out << kCommonPrelude;
    for (const ShaderProperty& p : mProperties) {
        switch (p.Type) {
        case ShaderPropertyType::Color:
            out << "uniform vec4 " << p.Name << ";\n";
            break;
        case ShaderPropertyType::Float:
            out << "uniform float " << p.Name << ";\n";
            break;
        case ShaderPropertyType::Texture:
            out << "uniform sampler2D " << p.Name << ";\n";
            break;
        }
    }
    out << (stage == ShaderStage::Vertex ? kVertexPrelude : kFragmentPrelude);
    // Restarts the numbering after the generated lines, so the compiler reports errors at the
    // asset's own line numbers.
    out << "#line " << (stage == ShaderStage::Vertex ? mVertexLine : mFragmentLine) << "\n";
    out << (stage == ShaderStage::Vertex ? mVertex : mFragment);
    return out.str();
}

void RegisterShaderLoader(std::string_view registrant) {
    // Registered for const Shader, the same type Find asks the store for.
    ResourceStore::RegisterLoader<const Shader>(registrant, {".glsl"}, &loadShader);
}
