#include "render/SortingOrder.h"

#include "engine/core/Fields.h"

GAME_REGISTER_COMPONENT(SortingOrder);
