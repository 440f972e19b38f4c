#pragma once
// Holds shaders so that they ship with the object that carries it (for ShaderSet to find by name).

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <memory>
#include <vector>

class Shader;

class ShaderPack : public Component {
public:
    std::vector<std::shared_ptr<const Shader>> ShaderList;

    static void Reflect(Fields& f);
};
