#pragma once
// Marks a node as ground: squad figures touching it come to no harm.

#include "engine/core/Component.h"

class Ground : public Component {};
