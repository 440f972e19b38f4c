#pragma once
// Marks an object (and the colliders below it) as moving. Bodies are placed by their nodes and never
// simulated, so the flags only record what the designer asked for.

#include "engine/core/Component.h"

class Fields;

class Rigidbody : public Component {
public:
    bool UseGravity = true; // no gravity is ever applied; kept for templates and game code
    bool IsKinematic = false;

    static void Reflect(Fields& f);

    // Lifecycle
    void OnCreate() override; // colliders made before this component stop being static
};
