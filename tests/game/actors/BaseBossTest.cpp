/*
 * Runs the boss level and checks the boss from its entrance to its death effect. Every test works
 * on a freshly spawned level, advances it frame by frame and reads the boss's public state in
 * between. Two tests let the stage run until the boss falls and sample each frame; the other two
 * drive the hand triggers and the strike clip directly. Frame counts stand for time at sixty
 * frames a second.
 */
#include "game/actors/BaseBoss.h"
#include "engine/anim/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "framework/UIManager.h"
#include "game/actors/BossHand.h"
#include "game/actors/HitFlash.h"
#include "game/actors/PlayerMove.h"
#include "game/flow/Controller.h"
#include "game/flow/Huds.h"
#include "tests/common/GameFixture.h"

#include <algorithm>
#include <map>

namespace {

class BaseBossTest : public GameFixture {
protected:
    // Members initialise in declaration order and the later ones read the earlier ones, so this
    // order must stay. The level must hold a Controller and, at Bosses/Boss, a BaseBoss.
    SceneObject& level = Spawn("Levels/Boss");
    Controller& controller = *level.GetComponent<Controller>();
    Node& bossNode = *level.GetNode().Find("Bosses/Boss");
    BaseBoss& boss = *bossNode.GetComponent<BaseBoss>();

    [[nodiscard]] bool HasBar() {
        Node* bars = Huds::Instance() ? Huds::Instance()->HudRoot.Get() : nullptr;
        return bars && bars->ChildCount() > 0;
    }
};

TEST_F(BaseBossTest, TheBossStageRunsEntranceBarPauseFightAndWinInOrder) {
    const std::vector<Handle<Node>> squad = controller.Players;
    std::map<std::string, int> first; // the frame each stage was first seen
    std::vector<int> hp;
    // Called every frame, it keeps the first sighting only, so a stage that lasts or returns does
    // not move its entry.
    auto note = [&](const std::string& what, bool seen) {
        if (seen && !first.count(what)) first[what] = static_cast<int>(scene().GetClock().FrameCount());
    };
    Hold(270);
    for (int frame = 0; frame < 900 && !UIManager::Instance().IsUIOpened("FinishUI"); ++frame) {
        Frames(1);
        note("entrance", boss.CurBossState == BaseBoss::BossState::Enter);
        note("bar", HasBar());
        note("fight", boss.CurBossState == BaseBoss::BossState::Attacking);
        note("dead", !bossNode.Owner().ActiveSelf());
        if (hp.empty() || hp.back() != boss.HP) hp.push_back(boss.HP);
    }
    // Has to stop the test: operator[] below would insert a missing stage as frame 0 and compare
    // that.
    ASSERT_TRUE(first.count("entrance") && first.count("bar") && first.count("fight") && first.count("dead"));
    EXPECT_LT(first["entrance"], first["bar"]);
    EXPECT_NEAR(first["fight"] - first["bar"], 90, 1); // 1.5 s of real time
    EXPECT_LT(first["fight"], first["dead"]);
    EXPECT_EQ(boss.HP, 0);
    EXPECT_EQ(hp.front(), 20);
    // hp gains an entry only on a change. Read backwards it must never fall: 20, 5, 0 reads 0, 5,
    // 20 and passes.
    EXPECT_TRUE(std::is_sorted(hp.rbegin(), hp.rend())); // only ever down, to 0 and no further
    EXPECT_FALSE(controller.Players.empty());
    for (const Handle<Node>& member : controller.Players)
        EXPECT_EQ(member->GetComponent<PlayerMove>()->CurState, PlayerMove::State::Win) << member->Name();
    EXPECT_TRUE(UIManager::Instance().IsUIOpened("FinishUI"));
    Frames(30);
    EXPECT_EQ(mLog.Count("this ui is already opend! FinishUI"), 0u);
    EXPECT_EQ(mLog.Texts(LogLevel::Error), std::vector<std::string>{});
}

TEST_F(BaseBossTest, EveryHitFlashesTheBossBrieflyAndItsFallLeavesItsDeathEffect) {
    const Rgba own{0.5f, 0.2f, 0.6f, 1};
    SceneObject& body = scene().CreateObject("Body", &bossNode);
    body.AddComponent<MeshFilter>().Shape = MeshShape::Box;
    auto look = std::make_shared<Material>(Shader::Find("Flat"));
    look->SetColor("_Color", own);
    MeshRenderer& renderer = body.AddComponent<MeshRenderer>();
    renderer.SetSharedMaterial(look);
    HitFlash& flash = bossNode.Owner().AddComponent<HitFlash>();
    boss.DeathEffect = Template("Effects/Blood1");
    auto shown = [&] { return renderer.GetMaterial()->GetColor("_Color"); };

    Hold(270);
    int hits = 0, unlit = 0;
    int lastHp = boss.HP;
    // 1000 stands for no flash yet. The loop plays at most 900 frames, so a count restarted at 0
    // never reaches it, and the first flash adds no gap.
    int sinceFlash = 1000; // frames since the last flash began
    std::vector<int> gaps; // frames between one flash's start and the next
    bool lit = false;
    Vec3 fellAt;
    for (int frame = 0; frame < 900 && bossNode.Owner().ActiveSelf(); ++frame) {
        // Taken before the frame is played, because the boss may fall during it.
        fellAt = bossNode.Position();
        Frames(1);
        ++sinceFlash;
        if (!bossNode.Owner().ActiveSelf()) break; // the last hit ends the boss, flash and all
        const bool nowLit = shown().r > own.r + 0.2f;
        if (nowLit && !lit) {
            if (sinceFlash < 1000) gaps.push_back(sinceFlash);
            sinceFlash = 0;
        }
        lit = nowLit;
        // sinceFlash is 0 on a flash's first frame and 15 a quarter second later; the limit of 16
        // below leaves one frame of slack.
        if (boss.HP < lastHp) {
            ++hits;
            // A hit shows, unless it lands while the last flash's rest still runs.
            unlit += !nowLit && sinceFlash > 16 ? 1 : 0;
        }
        lastHp = boss.HP;
    }
    ASSERT_FALSE(bossNode.Owner().ActiveSelf());
    EXPECT_GT(hits, 0);
    EXPECT_EQ(unlit, 0) << "a hit after a quarter second of rest flashes at once";
    ASSERT_FALSE(gaps.empty());
    EXPECT_GE(*std::min_element(gaps.begin(), gaps.end()), 15) << "at most one flash a quarter second";
    // A fresh flash on a standing boss fades back to the boss's own colour after 0.1 s.
    bossNode.Owner().SetActive(true);
    // Seven frames are about 0.117 s, just past the flash's end; the colour must then match
    // exactly, not nearly.
    flash.Flash();
    EXPECT_GT(shown().g, own.g + 0.2f);
    Frames(7);
    EXPECT_EQ(shown(), own);
    // Where it fell: its death effect.
    bool effect = false;
    for (Node* root : scene().Roots())
        effect = effect ||
                 (root->Name().rfind("Blood1", 0) == 0 && Vec3::Distance(root->Position(), fellAt) < 0.5f);
    EXPECT_TRUE(effect);
}

TEST_F(BaseBossTest, ALiveStrikeKillsOnlyItsTargetAndOnlyOnce) {
    Frames(1);
    PlayerMove& target = Figure(level, "Squad/A");
    PlayerMove& bystander = Figure(level, "Squad/B");
    BossHand& hand = *bossNode.Find("HandR")->GetComponent<BossHand>();
    boss.CurAttackTarget = Handle<Node>(target.GetNode());

    hand.OnTriggerBegin(target.GetNode()); // the strike is not live yet
    EXPECT_NE(target.CurState, PlayerMove::State::Dead);
    // Both figures touch the same live strike: the bystander's touch must leave it live, and the
    // target's touch ends it.
    boss.HandActive();
    hand.OnTriggerBegin(bystander.GetNode());
    EXPECT_NE(bystander.CurState, PlayerMove::State::Dead);
    EXPECT_TRUE(boss.IsAttacking);
    hand.OnTriggerBegin(target.GetNode());
    EXPECT_EQ(target.CurState, PlayerMove::State::Dead);
    EXPECT_FALSE(boss.IsAttacking);
}

TEST_F(BaseBossTest, TheStrikeClipMakesTheHandsLiveOncePerLoop) {
    Frames(1);
    Animator& animator = *bossNode.GetComponent<Animator>();
    animator.SetInteger("animation", 2);
    int strikes = 0;
    bool wasLive = false;
    for (int i = 0; i < 180; ++i) {
        Frames(1);
        // Counts rising edges, so a live window of several frames adds 1, on its first frame. The
        // 180 frames are three seconds.
        strikes += boss.IsAttacking && !wasLive;
        wasLive = boss.IsAttacking;
    }
    EXPECT_EQ(strikes, 3); // three loops of one second, one live window each
}

} // namespace
