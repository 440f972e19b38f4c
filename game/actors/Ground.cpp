#include "game/actors/Ground.h"

#include "engine/core/Fields.h"
