#include "engine/render/Material.h"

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
    return nullptr;
}

bool Material::HasProperty(std::string_view name) const {
    return FindValue(name) != nullptr || (mShader && mShader->FindProperty(name) != nullptr);
}

bool Material::DrawsLike(const Material& other) const {
    if (this == &other) {
        return true;
    }
    if (mShader != other.mShader) {
        return false;
    }
    if (!mShader) {
        return true;
    }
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
