#include "game/actors/BossEvent.h"

#include "engine/core/Fields.h"

GAME_REGISTER_COMPONENT(BossEvent);
