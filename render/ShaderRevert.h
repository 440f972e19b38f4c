#pragma once
// A marker that level designers put on objects; it carries no data and does nothing.

#include "engine/core/Component.h"

class ShaderRevert : public Component {};
