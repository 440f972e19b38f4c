#include "render/SortingOrder.h"

#include "engine/core/Fields.h"
