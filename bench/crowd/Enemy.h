#pragma once
// A static enemy with hit points. Its update aims every figure within range at itself; the last
// enemy to do so wins, so figures end up on the highest-numbered live enemy in range.

#include "bench/crowd/CrowdRules.h"
#include "engine/core/Component.h"

namespace crowd {

class Squad;

class Enemy final : public Component {
public:
    static constexpr int kLayer = 9;

    Enemy(int index, const EnemyHome& home, Handle<Squad> squad);

    void Update() override;

    [[nodiscard]] int Index() const noexcept { return mIndex; }
    [[nodiscard]] bool Alive() const noexcept { return mAlive; }
    [[nodiscard]] int Hp() const noexcept { return mHp; }
    /// Takes one hit point; true when that killed it (it then leaves the fight, parked far away).
    bool TakeHit();
    /// Back to full health in the wave ahead of a squad whose front is at squadZ.
    void Respawn(float squadZ);

private:
    int mIndex;
    EnemyHome mHome;
    Handle<Squad> mSquad;
    int mHp = EnemyHp;
    bool mAlive = true;
};

} // namespace crowd
