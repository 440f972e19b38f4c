#pragma once
// Keeps its scene object across level loads, from before its first frame on.

#include "engine/core/Component.h"

class DontDestroy : public Component {
public:
    void Start() override;
};
