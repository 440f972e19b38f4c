#include "render/ShaderPack.h"

#include "engine/render/Shader.h"

GAME_REGISTER_COMPONENT(ShaderPack);

void ShaderPack::Reflect(Fields& f) {
    f.Add("ShaderList", &ShaderPack::ShaderList);
}
