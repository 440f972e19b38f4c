#pragma once
// A component without fields or behaviour that boss templates may carry; nothing refers to it.

#include "engine/core/Component.h"

class BossEvent : public Component {};
