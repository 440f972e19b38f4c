#include "bench/crowd/Enemy.h"

#include "bench/crowd/Squad.h"

namespace crowd {

Enemy::Enemy(int index, const EnemyHome& home, Handle<Squad> squad)
    : mIndex(index), mHome(home), mSquad(squad) {
}

void Enemy::Update() {
    if (!mAlive) {
        return;
    }
    Squad& squad = *mSquad;
    const Vec3 self = GetNode().Position();
    const std::span<const Vec3> positions = squad.Positions();
    const std::span<const Enemy*> targets = squad.Targets();
    // every figure is tested every frame: this loop is the workload's O(S*E) part
    for (size_t i = 0; i < positions.size(); ++i) {
        if (InTargetRange(positions[i], self)) {
            targets[i] = this;
        }
    }
}

bool Enemy::TakeHit() {
    if (--mHp > 0) {
        return false;
    }
    mAlive = false;
    // its own far spot, so dead enemies touch nothing and not each other
    GetNode().SetPosition({-10000.0f - 4.0f * static_cast<float>(mIndex), 0.0f, -10000.0f});
    return true;
}

void Enemy::Respawn(float squadZ) {
    GetNode().SetPosition(EnemyRespawn(mHome, squadZ));
    mHp = EnemyHp;
    mAlive = true;
}

} // namespace crowd
