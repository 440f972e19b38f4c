#pragma once
// A marker that UI designers put on objects; it carries no data and does nothing.

#include "engine/core/Component.h"

class SortingOrder : public Component {};
