/*
 * Reflects the shader list as a single field, "ShaderList".
 */
#include "render/ShaderPack.h"

#include "engine/render/Shader.h"

void ShaderPack::Reflect(Fields& f) {
    f.Add("ShaderList", &ShaderPack::ShaderList);
}
