/*
 * Builds the crowd as a scene and runs each workload frame as one scene frame. The constructor
 * wires the components together through handles and gives them the shared counters; after that the
 * scene drives all the work. Finish combines those counters with values read from the pool and the
 * squad.
 */
#include "bench/crowd/EngineCrowd.h"

#include "bench/crowd/Battle.h"
#include "bench/crowd/Bullet.h"
#include "bench/crowd/BulletPool.h"
#include "bench/crowd/CrowdRules.h"
#include "bench/crowd/Enemy.h"
#include "bench/crowd/Figure.h"
#include "bench/crowd/Squad.h"
#include "bench/crowd/SquadFire.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

#include <cassert>
#include <string>

namespace crowd {
namespace {

// Only bullets and enemies ever meet: figures pair with nothing, bullets not with each other.
void setUpLayers(Physics& physics) {
    // Each loop turn spares one pairing: layer 10 is skipped for enemies and layer 9 for bullets,
    // so only the enemy-bullet pair is left alone.
    for (int layer = 0; layer < Physics::kLayerCount; ++layer) {
        physics.IgnoreLayerCollision(Squad::kLayer, layer);
        if (layer != Bullet::kLayer) physics.IgnoreLayerCollision(Enemy::kLayer, layer);
        if (layer != Enemy::kLayer) physics.IgnoreLayerCollision(Bullet::kLayer, layer);
    }
}

} // namespace

EngineCrowd::EngineCrowd(const CrowdConfig& config) {
    mScene.GetClock().SetFixedStep(0.0f); // one physics step per frame
    setUpLayers(mScene.Service<Physics>());

    // Creation order is update order (see the header).
    SceneObject& battleObject = mScene.CreateObject("Battle");
    Battle& battle = battleObject.AddComponent<Battle>(mStats);
    SceneObject& poolObject = mScene.CreateObject("Bullets");
    // Pool and battle need each other, and the battle must be created first to update first. The
    // pool therefore gets its handle here, and the battle gets the pool later through Bind.
    BulletPool& pool = poolObject.AddComponent<BulletPool>(Handle<Battle>(battle));
    SceneObject& squadObject = mScene.CreateObject("Squad");
    Squad& squad = squadObject.AddComponent<Squad>();
    squad.Build(config.Figures);

    std::vector<Handle<Enemy>> enemies;
    {
        // Radius and layer are set after the collider is added, so the batch has to stay open
        // around the whole loop.
        Scene::Batch batch(mScene);
        for (int k = 0; k < config.Enemies; ++k) {
            SceneObject& object = mScene.CreateObject("Enemy " + std::to_string(k));
            const EnemyHome home = EnemyHomeOf(k, config.Enemies);
            object.GetNode().SetPosition(EnemyStart(home));
            auto& collider = object.AddComponent<SphereCollider>();
            collider.Radius = EnemyRadius;
            collider.Layer = Enemy::kLayer;
            // The index k is both the enemy's place in this list and the number its contacts
            // report, which is how Battle finds it again.
            enemies.emplace_back(object.AddComponent<Enemy>(k, home, Handle<Squad>(squad)));
        }
    }
    battle.Bind(Handle<BulletPool>(pool), Handle<Squad>(squad), std::move(enemies));

    // Created after the enemies, so its update comes once they have chosen this frame's targets.
    SceneObject& fireObject = mScene.CreateObject("SquadFire");
    fireObject.AddComponent<SquadFire>(mStats, Handle<Squad>(squad), Handle<BulletPool>(pool));
    mSquad = Handle<Squad>(squad);
    mPool = Handle<BulletPool>(pool);
}

EngineCrowd::~EngineCrowd() = default;

void EngineCrowd::RunFrame(int frame) {
    mScene.Frame(FrameTimeF);
    // The scene counts frames itself; the argument only checks that both counts agree. The cast
    // below keeps it used when assert compiles to nothing.
    assert(mScene.GetClock().FrameCount() == static_cast<uint64_t>(frame) && "frames run in order from 1");
    (void)frame;
}

size_t EngineCrowd::SlotCount() const {
    return mPool->SlotCount();
}

uint64_t EngineCrowd::OtherAllocations() const {
    return PhysicsWorld::BulletAllocationCount();
}

CrowdStats EngineCrowd::Finish() const {
    // Works on a copy, so the running counters are left as they were.
    CrowdStats stats = mStats;
    stats.ActiveEnd = mPool->ActiveCount();
    const Squad& squad = *mSquad;
    stats.SquadZ = squad.FrontZ();
    stats.FacingSum = 0.0;
    for (size_t i = 0; i < squad.Size(); ++i) {
        const Figure& figure = squad.FigureAt(i);
        // Adds in double and in index order, as LimitCrowd does; floating-point sums depend on
        // order, and both modes must print the same value.
        stats.FacingSum += static_cast<double>(figure.Facing.x) + static_cast<double>(figure.Facing.z);
    }
    return stats;
}

} // namespace crowd
