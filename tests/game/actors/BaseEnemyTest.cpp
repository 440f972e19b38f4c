#include "game/actors/BaseEnemy.h"
#include "game/actors/BaseBullet.h"
#include "game/actors/PlayerMove.h"
#include "game/flow/Controller.h"
#include "tests/common/GameFixture.h"

namespace {

class BaseEnemyTest : public GameFixture {};

BaseBullet* FirstShot(Scene& scene) {
    for (Node* root : scene.Roots())
        if (BaseBullet* b = root->GetComponent<BaseBullet>(); b && b->IsRunning()) return b;
    return nullptr;
}

TEST_F(BaseEnemyTest, AnAttackingEnemyFiresEnemyShotsFlatAtTheNearestFigureOncePerInterval) {
    SceneObject& level = Spawn("Levels/Run");
    SceneObject& enemy = Spawn("Actors/Enemy");
    enemy.GetNode().SetPosition({0, 0, 7}); // facing the squad; 7 units from A lets its search end
    BaseEnemy& soldier = *enemy.GetComponent<BaseEnemy>();
    ASSERT_TRUE(RunUntil([&] { return soldier.CurState == BaseEnemy::State::Attaking; }, 30));
    EXPECT_EQ(soldier.CurTarget.Get(), level.GetNode().Find("Squad/A"));
    PlayerMove& a = Figure(level, "Squad/A");
    EXPECT_TRUE(a.Attacking); // the squad check made the enemy A's target
    EXPECT_EQ(a.ShootTarget.Get(), &enemy.GetNode());

    int frames = 0;
    for (; !FirstShot(scene()) && frames < 90; ++frames)
        Frames(1);
    EXPECT_NEAR(static_cast<float>(frames), 60.0f, 1.5f); // one second of attacking at AttackSpeed 1
    BaseBullet& shot = *FirstShot(scene());
    EXPECT_TRUE(shot.FromEnemy);
    EXPECT_NEAR(shot.MoveDir.x, 0.0f, 1e-5f);
    EXPECT_EQ(shot.MoveDir.y, 0.0f);
    EXPECT_NEAR(shot.MoveDir.z, -1.0f, 1e-5f);
    ASSERT_TRUE(RunUntil([&] { return a.CurState == PlayerMove::State::Dead; }, 60));
    EXPECT_TRUE(enemy.ActiveSelf()); // enemy shots pass through their own side
}

} // namespace
