/*
 * Turns recorded bullet-enemy contacts into hits, kills and new waves, once per frame. Contacts
 * collect through RecordContact until Update runs; it first promotes grazing pairs that now
 * overlap into the same list, then settles that list in sorted order, and last respawns the wave,
 * so a final kill and its respawn fall in one frame. Bind has to come before the first contact or
 * update, because both go through its handles.
 */
#include "bench/crowd/Battle.h"

#include "bench/crowd/Bullet.h"
#include "bench/crowd/BulletPool.h"
#include "bench/crowd/CrowdRules.h"
#include "bench/crowd/Enemy.h"
#include "bench/crowd/Squad.h"

#include <algorithm>

namespace crowd {
namespace {
constexpr size_t kContactRoom = 4096; // more contacts in one frame only grow the list
}

Battle::Battle(CrowdStats& stats) : mStats(stats) {
    mContacts.reserve(kContactRoom);
    mGrazing.reserve(kContactRoom);
}

void Battle::Bind(Handle<BulletPool> pool, Handle<Squad> squad, std::vector<Handle<Enemy>> enemies) {
    mPool = pool;
    mSquad = squad;
    mEnemies = std::move(enemies);
    mAlive = static_cast<int>(mEnemies.size());
}

// Stores the slot's current Shot, so a contact goes stale once the slot is fired again.
void Battle::RecordContact(int slot, int enemy) {
    mContacts.push_back({slot, enemy, mPool->SlotAt(slot).Shot});
}

void Battle::Update() {
    reviewGrazing();
    settleHits();
    respawnIfCleared();
}

void Battle::reviewGrazing() {
    BulletPool& pool = *mPool;
    size_t kept = 0;
    for (const Contact& c : mGrazing) {
        const Bullet& bullet = pool.SlotAt(c.Slot);
        const Enemy& enemy = *mEnemies[static_cast<size_t>(c.Enemy)];
        // Without the Shot test, a refired slot would inherit the graze of its earlier flight.
        if (!bullet.Active || bullet.Shot != c.Shot || !enemy.Alive()) {
            continue;
        }
        const Vec3 a = bullet.GetNode().Position();
        const Vec3 b = enemy.GetNode().Position();
        if (BulletHitsEnemy(a, b)) {
            mContacts.push_back(c);
        } else if (CentreDistance(a, b) <= BulletRadius + EnemyRadius) {
            // Compacts in place: kept never passes the entry being read, so no unread pair is
            // overwritten.
            mGrazing[kept++] = c; // still just touching
        }
    }
    mGrazing.resize(kept);
}

void Battle::settleHits() {
    BulletPool& pool = *mPool;
    // Delivery order stops mattering here: if slot 3 touches enemies 5 and 2, enemy 2 takes the
    // hit.
    std::sort(mContacts.begin(), mContacts.end());
    for (const Contact& c : mContacts) {
        Bullet& bullet = pool.SlotAt(c.Slot);
        Enemy& enemy = *mEnemies[static_cast<size_t>(c.Enemy)];
        if (!bullet.Active || bullet.Shot != c.Shot || !enemy.Alive()) {
            continue; // consumed, or its enemy died, earlier in this pass
        }
        if (!BulletHitsEnemy(bullet.GetNode().Position(), enemy.GetNode().Position())) {
            mGrazing.push_back(c);
            continue;
        }
        pool.Release(c.Slot);
        ++mStats.Hits;
        if (enemy.TakeHit()) {
            ++mStats.Kills;
            --mAlive;
        }
    }
    mContacts.clear();
}

void Battle::respawnIfCleared() {
    // With no enemies mAlive stays 0, and without the second test every frame would count a wave.
    if (mAlive > 0 || mEnemies.empty()) {
        return;
    }
    const float squadZ = mSquad->FrontZ();
    for (const Handle<Enemy>& enemy : mEnemies) {
        enemy->Respawn(squadZ);
    }
    mAlive = static_cast<int>(mEnemies.size());
    ++mStats.Waves;
}

} // namespace crowd
