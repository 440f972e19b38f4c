#include "game/actors/Ground.h"

#include "engine/core/Fields.h"

GAME_REGISTER_COMPONENT(Ground);
