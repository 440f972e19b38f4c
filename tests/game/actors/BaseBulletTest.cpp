/*
 * Fires pooled shots through BaseBullet::CreateBullet and checks when they leave flight and return
 * to the pool. Queued shots are handed out before new ones are made, so the tests compare the
 * pool's Created count and queue length with the shots running in the scene. A returned shot stays
 * in the scene as an inactive object, so the object count holds steady while the number in flight
 * falls to zero.
 */
#include "game/actors/BaseBullet.h"
#include "engine/physics/Collider.h"
#include "game/actors/BaseEnemy.h"
#include "tests/common/GameFixture.h"

#include <algorithm>

namespace {

class BaseBulletTest : public GameFixture {};

// Returned shots remain among the scene roots, so IsRunning adds 1 for a shot in flight and 0 for
// a queued one.
int InFlight(Scene& scene) {
    int count = 0;
    for (Node* root : scene.Roots())
        if (BaseBullet* b = root->GetComponent<BaseBullet>()) count += b->IsRunning();
    return count;
}

SceneObject& Wall(Scene& scene, float z) {
    SceneObject& wall = scene.CreateObject("Wall");
    wall.GetNode().SetPosition({0, 0, z});
    wall.AddComponent<BoxCollider>().Size = {20, 20, 1};
    return wall;
}

TEST_F(BaseBulletTest, FiringFiveHundredShotsMakesNoMoreShotsThanWereEverInFlight) {
    Wall(scene(), 10);
    const auto squadShot = Template("Bullets/Squad");
    int most = 0;
    for (int i = 0; i < 500; ++i) {
        BaseBullet::CreateBullet(squadShot, {0, 0, 0}, Vec3::Forward(), false);
        most = std::max(most, InFlight(scene()));
        Frames(1);
    }
    const size_t objects = scene().ObjectCount();
    Frames(60);
    EXPECT_EQ(InFlight(scene()), 0);
    EXPECT_LE(BaseBullet::BulletPool().Created(), most);
    EXPECT_LT(most, 40); // about half a second of flight at one shot a frame
    EXPECT_EQ(scene().ObjectCount(), objects);
}

TEST_F(BaseBulletTest, ASquadShotReturnedByItsSideRuleAndByTheEnemyItKilledIsQueuedOnce) {
    // Whichever body is older hears of the contact first: the enemy, or the shot itself.
    const auto squadShot = Template("Bullets/Squad");
    auto queued = [&] { return BaseBullet::BulletPool().Get(squadShot).size(); };
    for (const bool shotFirst : {false, true}) {
        if (shotFirst) BaseBullet::CreateBullet(squadShot, {0, 1, -20}, Vec3::Forward(), false);
        SceneObject& enemy = Spawn("Actors/Enemy");
        enemy.GetNode().SetPosition({0, 0, 5});
        if (!shotFirst) BaseBullet::CreateBullet(squadShot, {0, 1, 0}, Vec3::Forward(), false);
        // The shot is in flight here and not part of this count; its return must add exactly one,
        // even when both sides of the contact ask for it.
        const size_t before = queued();
        ASSERT_TRUE(RunUntil([&] { return !enemy.ActiveSelf(); }, 120)) << shotFirst;
        EXPECT_EQ(enemy.GetComponent<BaseEnemy>()->CurState, BaseEnemy::State::Dead);
        EXPECT_EQ(queued(), before + 1) << "shot first " << shotFirst;

        // Every queued shot is reused before a new one is made.
        const int made = BaseBullet::BulletPool().Created();
        // The start value is read once, before the queue drains. No frame runs in between, so
        // nothing returns: with 1 shot queued the loop fires 2, one reused and one new.
        for (size_t i = queued() + 1; i > 0; --i)
            BaseBullet::CreateBullet(squadShot, {0, 1, 0}, Vec3::Back(), false);
        EXPECT_EQ(BaseBullet::BulletPool().Created(), made + 1);
        Frames(150); // all expire
        scene().Destroy(enemy);
    }
}

TEST_F(BaseBulletTest, AShotMovesInTheFrameItExpiresAndReturnsThen) {
    BaseBullet::CreateBullet(Template("Bullets/Squad"), {0, 0, 0}, Vec3::Right(), false); // 20 u/s, 2 s
    SceneObject* shot = nullptr;
    for (Node* root : scene().Roots())
        if (root->GetComponent<BaseBullet>()) shot = &root->Owner();
    ASSERT_NE(shot, nullptr);
    Frames(119);
    EXPECT_TRUE(shot->ActiveSelf());
    Frames(1);
    EXPECT_FALSE(shot->ActiveSelf());
    // Two seconds at 20 units per second is 40; a shot returned before its last move would stand
    // near 39.67.
    EXPECT_NEAR(shot->GetNode().Position().x, 40.0f, 1e-2f);
}

} // namespace
