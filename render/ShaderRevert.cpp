#include "render/ShaderRevert.h"

#include "engine/core/Fields.h"
