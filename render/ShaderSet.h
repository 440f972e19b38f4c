#pragma once
// Puts the shader named by ShaderPath on every material of the renderer on its object, once, on creation.
// The renderer's own copies are changed, so objects sharing the source materials keep theirs.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <string>

class ShaderSet : public Component {
public:
    std::string ShaderPath; ///< a shader name, "Lit" or "UI/ImageGreyShader"

    void OnCreate() override;

    static void Reflect(Fields& f);
};
