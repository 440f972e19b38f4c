#pragma once
// One slot of the bullet pool. Its trigger collider reports enemies it begins to touch to the battle;
// the pool moves it, and parks it far away while it is not in flight.

#include "engine/core/Component.h"

#include <cstdint>

namespace crowd {

class Battle;

class Bullet final : public Component {
public:
    static constexpr int kLayer = 10;

    Bullet(int slot, Handle<Battle> battle) : mSlot(slot), mBattle(battle) {}

    void OnTriggerBegin(Node& other) override;

    [[nodiscard]] int Slot() const noexcept { return mSlot; }

    Vec3 Step;           // displacement per frame
    int Age = 0;         // frames since fired
    bool Active = false; // in flight
    uint32_t Shot = 0;   // counts the times this slot was fired

private:
    int mSlot;
    Handle<Battle> mBattle;
};

} // namespace crowd
