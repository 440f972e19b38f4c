/*
 * Reads material files and keeps the named values that a material lays over its shader's defaults.
 * The loader gathers the settings first and applies them once the shader is known, checking each
 * against the declared properties. Values sit in a small list searched by name; the getters try
 * that list, then the shader's default, then a fixed fallback. DrawsLike compares through those
 * getters, so it sees the values that would be drawn rather than the stored list.
 */
#include "engine/render/Material.h"

#include "engine/assets/ResourceStore.h"
#include "engine/internal/Loaders.h"
#include "engine/render/TextWords.h"

namespace {

// Returns null if this load added even one problem, including those added while loading the shader
// or a texture. It carries on after a bad line so that one load reports as many mistakes as
// possible.
std::shared_ptr<Material> loadMaterial(const AssetBytes& bytes) {
    // The problem list may already hold entries from elsewhere, so success is judged by growth
    // from this count and not by emptiness.
    const std::size_t before = bytes.Problems.size();
    auto problem = [&](int line, std::string reason) {
        bytes.Problems.push_back({bytes.File, {}, line, 0, std::move(reason)});
    };
    std::shared_ptr<const Shader> shader;
    std::vector<std::pair<int, std::vector<std::string_view>>> settings;
    const std::string_view text = bytes.Text();
    int lineNumber = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        // Without a final newline, find gives npos and min turns it into the text's size. pos then
        // becomes size + 1, which ends the loop.
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        auto w = textwords::Split(text.substr(pos, end - pos));
        pos = end + 1;
        ++lineNumber;
        if (w.empty() || w[0].starts_with("//")) {
            continue;
        }
        if (w[0] == "shader") {
            if (w.size() != 2) {
                problem(lineNumber, "shader needs one name, like 'shader Lit'");
                continue;
            }
            const std::string where = "line " + std::to_string(lineNumber);
            shader = std::static_pointer_cast<const Shader>(bytes.Store.LoadAny(
                typeid(Shader), Shader::ResourcePath(w[1]), bytes.Problems, bytes.File, where));
        } else {
            // Settings wait here with their line numbers because they cannot be checked without
            // the shader. That lets the shader line stand anywhere in the file; if there are
            // several, the last one read counts.
            settings.emplace_back(lineNumber, std::move(w));
        }
    }
    // Adds this message only when nothing else was reported, so a shader line that is malformed or
    // fails to load with a problem of its own is not also called missing.
    if (!shader && bytes.Problems.size() == before) {
        problem(0, "no shader line; a material needs one, like 'shader Lit'");
    }
    if (!shader) {
        return nullptr;
    }

    auto material = std::make_shared<Material>(shader);
    material->Name = bytes.Path;
    for (const auto& [line, w] : settings) {
        // A setting with no second word gets an empty name, so the property lookup can run before
        // the word count is checked.
        const std::string name = w.size() > 1 ? std::string(w[1]) : std::string();
        const ShaderProperty* declared = shader->FindProperty(name);
        if (w[0] != "color" && w[0] != "float" && w[0] != "texture") {
            problem(line,
                    "unknown setting '" + std::string(w[0]) + "' (expected shader, color, float or texture)");
        } else if (declared == nullptr) {
            problem(line, "shader '" + shader->Name() + "' has no property '" + name + "'");
        } else if (w[0] == "color") {
            float c[4];
            // The type and count are tested before the parsing, so w[2] to w[5] are read only when
            // they exist. A valid line has six words: color, the name and four numbers.
            if (declared->Type != ShaderPropertyType::Color || w.size() != 6 ||
                !textwords::ParseFloat(w[2], c[0]) || !textwords::ParseFloat(w[3], c[1]) ||
                !textwords::ParseFloat(w[4], c[2]) || !textwords::ParseFloat(w[5], c[3])) {
                problem(line,
                        "'" + name + "' wants a " +
                            (declared->Type == ShaderPropertyType::Color ? "colour of four numbers r g b a"
                                                                         : "value of another kind"));
            } else {
                material->SetColor(name, {c[0], c[1], c[2], c[3]});
            }
        } else if (w[0] == "float") {
            float v = 0.0f;
            if (declared->Type != ShaderPropertyType::Float || w.size() != 3 ||
                !textwords::ParseFloat(w[2], v)) {
                problem(line, "'" + name + "' wants " +
                                  (declared->Type == ShaderPropertyType::Float ? "one number"
                                                                               : "a value of another kind"));
            } else {
                material->SetFloat(name, v);
            }
        } else {
            if (declared->Type != ShaderPropertyType::Texture || w.size() != 3) {
                problem(line,
                        "'" + name + "' wants " +
                            (declared->Type == ShaderPropertyType::Texture ? "one texture path"
                                                                           : "a value of another kind"));
                continue;
            }
            auto texture = std::static_pointer_cast<Texture>(bytes.Store.LoadAny(
                typeid(Texture), w[2], bytes.Problems, bytes.File, "line " + std::to_string(line)));
            material->SetTexture(name, std::move(texture));
        }
    }
    // A material with some bad lines is thrown away whole rather than returned with part of its
    // settings.
    return bytes.Problems.size() == before ? material : nullptr;
}

} // namespace

// A null shader is allowed: the name stays empty and the getters fall through to their fixed
// fallbacks.
Material::Material(std::shared_ptr<const Shader> shader) : mShader(std::move(shader)) {
    if (mShader) {
        Name = mShader->Name();
    }
}

const Material::Value* Material::FindValue(std::string_view name) const {
    for (const Property& p : mProperties) {
        if (p.Name == name) {
            return &p.Data;
        }
    }
    return nullptr;
}

// Replaces a value in place, so a property keeps its position from when it was first set. The new
// value may be of another type, and the name is not checked against the shader.
void Material::set(std::string_view name, Value value) {
    for (Property& p : mProperties) {
        if (p.Name == name) {
            p.Data = std::move(value);
            return;
        }
    }
    mProperties.push_back({std::string(name), std::move(value)});
}

void Material::SetColor(std::string_view name, const Rgba& colour) {
    set(name, colour);
}
void Material::SetFloat(std::string_view name, float value) {
    set(name, value);
}
void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    set(name, std::move(texture));
}

Rgba Material::GetColor(std::string_view name) const {
    // A value stored under this name with another type is passed over, not converted. After
    // SetFloat("_Color", 1), GetColor("_Color") gives the shader's default colour, or white if
    // there is none.
    if (const Value* v = FindValue(name); v != nullptr && std::holds_alternative<Rgba>(*v)) {
        return std::get<Rgba>(*v);
    }
    if (const ShaderProperty* p = mShader ? mShader->FindProperty(name) : nullptr;
        p != nullptr && p->Type == ShaderPropertyType::Color) {
        return p->DefaultColor;
    }
    return Rgba::White();
}

float Material::GetFloat(std::string_view name) const {
    if (const Value* v = FindValue(name); v != nullptr && std::holds_alternative<float>(*v)) {
        return std::get<float>(*v);
    }
    if (const ShaderProperty* p = mShader ? mShader->FindProperty(name) : nullptr;
        p != nullptr && p->Type == ShaderPropertyType::Float) {
        return p->DefaultFloat;
    }
    return 0.0f;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    if (const Value* v = FindValue(name);
        v != nullptr && std::holds_alternative<std::shared_ptr<Texture>>(*v)) {
        return std::get<std::shared_ptr<Texture>>(*v);
    }
    // Textures have no declared default to fall back on, so a null result covers both an unset
    // texture and one set to null.
    return nullptr;
}

// Looks at the name alone, so it can be true for a property whose typed getter still returns a
// fallback.
bool Material::HasProperty(std::string_view name) const {
    return FindValue(name) != nullptr || (mShader && mShader->FindProperty(name) != nullptr);
}

bool Material::DrawsLike(const Material& other) const {
    if (this == &other) {
        return true;
    }
    // Shaders are compared by pointer: two loaded separately from the same source count as
    // different.
    if (mShader != other.mShader) {
        return false;
    }
    if (!mShader) {
        return true;
    }
    // Only declared properties are compared, so leftover values from an earlier shader make no
    // difference. An unset float with default 0.5 equals one set to 0.5, since GetFloat returns
    // 0.5 for both. Textures match only if they are the same object.
    for (const ShaderProperty& p : mShader->Properties()) {
        if (p.Name == "_Color") {
            continue;
        }
        switch (p.Type) {
        case ShaderPropertyType::Color:
            if (!(GetColor(p.Name) == other.GetColor(p.Name))) {
                return false;
            }
            break;
        case ShaderPropertyType::Float:
            if (GetFloat(p.Name) != other.GetFloat(p.Name)) {
                return false;
            }
            break;
        case ShaderPropertyType::Texture:
            if (GetTexture(p.Name) != other.GetTexture(p.Name)) {
                return false;
            }
            break;
        }
    }
    return true;
}

void RegisterMaterialLoader(std::string_view registrant) {
    ResourceStore::RegisterLoader<Material>(registrant, {".mat"}, &loadMaterial);
}
