/*
 * Forwards a trigger contact to the battle as a slot and an enemy index, ignoring nodes without an
 * Enemy.
 */
#include "bench/crowd/Bullet.h"

#include "bench/crowd/Battle.h"
#include "bench/crowd/Enemy.h"
#include "engine/core/Node.h"

namespace crowd {

void Bullet::OnTriggerBegin(Node& other) {
    if (const Enemy* enemy = other.GetComponent<Enemy>()) {
        mBattle->RecordContact(mSlot, enemy->Index());
    }
}

} // namespace crowd
