#pragma once
// The hit-box on a boss hand: while its boss's strike is live, touching the strike's target kills it.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

class BaseBoss;

class BossHand : public Component {
public:
    Handle<BaseBoss> Root; // the boss this hand belongs to

    void OnTriggerBegin(Node& other) override;

    static void Reflect(Fields& f);
};
