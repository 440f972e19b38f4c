#pragma once
// A shader asset: GLSL stage bodies written once, declared properties and fixed render state. The
// backend builds it as GLSL 330 core or GLSL ES 300 by putting a shared prelude in front of each stage.
//
// A shader's name is its resource path below Shaders/ ("UI/ImageGreyShader" is
// assets/Shaders/UI/ImageGreyShader.glsl). File layout:
//   @property _Color color 1 1 1 1      (color r g b a | float v | texture white|black|grey)
//   @blend alpha                        (off | alpha | additive; default off)
//   @cull off                           (back | front | off; default back)
//   @zwrite off                         (on | off; default on)
//   @ztest always                       (lequal | always; default lequal)
//   @queue decal                        (geometry | sky | decal | transparent; default geometry, or
//                                        transparent with blending)
//   @vertex
//   ...GLSL...
//   @fragment
//   ...GLSL...
// Lines starting with // before @vertex are comments.
//
// Every stage sees the backend's globals (u_View, u_Projection, the light, u_ScreenParams...) and two fog
// helpers: in the vertex stage `float FogFactor(vec3 world)`, 0 near and 1 at the fog's end, and in the
// fragment stage `vec3 ApplyFog(vec3 colour, float fog)`, which fades towards what lies behind the scene
// at that pixel (the sky gradient or the clear colour).

#include "engine/core/Math.h"
#include "engine/render/GpuResource.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ResourceStore;

enum class ShaderPropertyType { Color, Float, Texture };
enum class DefaultTexture { White, Black, Grey };

struct ShaderProperty {
    std::string Name;
    ShaderPropertyType Type = ShaderPropertyType::Float;
    Rgba DefaultColor;                                 ///< Color
    float DefaultFloat = 0.0f;                         ///< Float
    DefaultTexture DefaultTex = DefaultTexture::White; ///< Texture, bound while the material sets none
};

enum class BlendMode { Off, Alpha, Additive };
enum class CullMode { Back, Front, Off };
enum class DepthTest { LessEqual, Always };
/// The order of drawing within one view. Geometry, sky and decal items are grouped to share instanced
/// draws; transparent ones are drawn far to near. The sky goes after the geometry so that only the pixels
/// it leaves uncovered are shaded; decals (soft shadows on the ground) blend over both in any order.
enum class RenderQueue { Geometry, Sky, Decal, Transparent };

struct RenderState {
    BlendMode Blend = BlendMode::Off;
    CullMode Cull = CullMode::Back;
    DepthTest ZTest = DepthTest::LessEqual;
    bool ZWrite = true;
    RenderQueue Queue = RenderQueue::Geometry;
};

enum class ShaderStage { Vertex, Fragment };
enum class ShaderDialect { Glsl330, GlslEs300 };

class Shader : public GpuResource {
public:
    struct ParseResult {
        std::shared_ptr<Shader> Asset; ///< empty on failure
        std::string Error;             ///< "<file>: line <n>: <reason>" on failure
        int Line = 0;                  ///< of the failure; 0 when it concerns the whole file
        std::string Reason;
    };
    /// `name` is the shader's lookup name ("UI/ImageGreyShader"), `file` the path used in errors.
    [[nodiscard]] static ParseResult Parse(std::string name, std::string_view file, std::string_view text);
    /// The shader of that name from the current scene's resource store, loaded once; null, with the reason
    /// logged as an error, when it is missing or broken.
    [[nodiscard]] static std::shared_ptr<const Shader> Find(std::string_view name);
    /// The same from a given store (a scene's own).
    [[nodiscard]] static std::shared_ptr<const Shader> Find(std::string_view name, ResourceStore& store);
    /// The resource path of a shader name: "Shaders/" + name.
    [[nodiscard]] static std::string ResourcePath(std::string_view name);

    [[nodiscard]] const std::string& Name() const noexcept { return mName; }
    [[nodiscard]] const std::string& File() const noexcept { return mFile; }
    [[nodiscard]] const std::vector<ShaderProperty>& Properties() const noexcept { return mProperties; }
    /// Null when the shader declares no property of that name.
    [[nodiscard]] const ShaderProperty* FindProperty(std::string_view name) const;
    [[nodiscard]] const RenderState& State() const noexcept { return mState; }
    [[nodiscard]] bool IsTransparent() const noexcept { return mState.Blend != BlendMode::Off; }

    /// Complete source of one stage for one GLSL dialect; compiler line numbers match the file's.
    [[nodiscard]] std::string Source(ShaderStage stage, ShaderDialect dialect) const;

private:
    Shader() = default;

    std::string mName;
    std::string mFile;
    std::vector<ShaderProperty> mProperties;
    RenderState mState;
    std::string mVertex;
    std::string mFragment;
    int mVertexLine = 1;
    int mFragmentLine = 1;
};
