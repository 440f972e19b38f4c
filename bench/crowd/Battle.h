#pragma once
// The fight's bookkeeping at the start of each frame: it settles the bullet-enemy contacts that the
// physics step delivered, in (slot, enemy) order, and brings the next wave when every enemy is dead.

#include "bench/crowd/CrowdWorkload.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <vector>

namespace crowd {

class BulletPool;
class Enemy;
class Squad;

class Battle final : public Component {
public:
    explicit Battle(CrowdStats& stats);

    void Bind(Handle<BulletPool> pool, Handle<Squad> squad, std::vector<Handle<Enemy>> enemies);
    void Update() override;

    /// Called from contact delivery: a bullet slot began touching an enemy.
    void RecordContact(int slot, int enemy);

private:
    struct Contact {
        int Slot = 0;
        int Enemy = 0;
        uint32_t Shot = 0; // which flight of the slot

        [[nodiscard]] bool operator<(const Contact& o) const {
            return Slot != o.Slot ? Slot < o.Slot : Enemy < o.Enemy;
        }
    };

    void reviewGrazing();
    void settleHits();
    void respawnIfCleared();

    CrowdStats& mStats;
    Handle<BulletPool> mPool;
    Handle<Squad> mSquad;
    std::vector<Handle<Enemy>> mEnemies;
    std::vector<Contact> mContacts;
    // Pairs the world counts as touching at exactly the summed radii: no hit yet, and no new contact
    // will come while they stay in touch, so they are looked at again every frame.
    std::vector<Contact> mGrazing;
    int mAlive = 0;
};

} // namespace crowd
