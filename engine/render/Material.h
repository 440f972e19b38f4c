#pragma once
// A shader plus named property values ("_Color", "_MainTex", ...). Copying a material copies its values;
// textures are shared between the copies, as they are assets of their own.
//
// Material files (assets/Materials/<name>.mat), one setting a line, // for comments:
//   shader Lit
//   color _Color 1 0.2 0.2 1
//   float _LeastDepth 0.5
//   texture _MainTex Textures/Crate

#include "engine/core/Math.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class Material {
public:
    std::string Name;

    explicit Material(std::shared_ptr<const Shader> shader);

    [[nodiscard]] const std::shared_ptr<const Shader>& GetShader() const noexcept { return mShader; }
    /// Values already set stay with the material and apply to the new shader's properties of the same name.
    void SetShader(std::shared_ptr<const Shader> shader) { mShader = std::move(shader); }

    // Properties. A getter returns the value set on the material, else the shader's declared default,
    // else white, 0 or no texture.
    void SetColor(std::string_view name, const Rgba& colour);
    [[nodiscard]] Rgba GetColor(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    [[nodiscard]] float GetFloat(std::string_view name) const;
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    [[nodiscard]] std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    /// True when the material sets the property or its shader declares it.
    [[nodiscard]] bool HasProperty(std::string_view name) const;

    using Value = std::variant<Rgba, float, std::shared_ptr<Texture>>;
    struct Property {
        std::string Name;
        Value Data;
    };
    /// The values set on the material, in the order they were first set.
    [[nodiscard]] const std::vector<Property>& Properties() const noexcept { return mProperties; }
    /// Null when the material sets no value of that name.
    [[nodiscard]] const Value* FindValue(std::string_view name) const;

    /// True when both draw alike except for "_Color": the same shader and the same values for every other
    /// property the shader declares. Such materials can share one instanced draw.
    [[nodiscard]] bool DrawsLike(const Material& other) const;

private:
    void set(std::string_view name, Value value);

    std::shared_ptr<const Shader> mShader;
    std::vector<Property> mProperties;
};
