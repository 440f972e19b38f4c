#include "render/ShaderRevert.h"

#include "engine/core/Fields.h"

GAME_REGISTER_COMPONENT(ShaderRevert);
