#include "game/actors/BossEvent.h"

#include "engine/core/Fields.h"
