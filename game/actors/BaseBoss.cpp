/*
 * Takes a boss from its entrance to its death. Enter starts a coroutine that repeats entering
 * until the boss arrives, Scrowl adds the health display and waits kFightDelay, and startFight
 * sets both the boss and the squad fighting. Attaking then chases and strikes, while
 * OnTriggerBegin takes health off and calls Dead when none is left. Init has to run before this
 * sequence, since the health display needs the mStartHp it stores.
 */
#include "game/actors/BaseBoss.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Time.h"
#include "framework/CoroutineTool.h"
#include "framework/UIManager.h"
#include "game/actors/BaseBullet.h"
#include "game/actors/FigureAnimation.h"
#include "game/actors/GameSounds.h"
#include "game/actors/HitFlash.h"
#include "game/actors/TouchFeel.h"
#include "game/flow/Controller.h"
#include "game/flow/Huds.h"

void BaseBoss::Reflect(Fields& f) {
    BaseEnemy::Reflect(f);
    f.Add("StartPoint", &BaseBoss::StartPoint);
    f.Add("EnterPoint", &BaseBoss::EnterPoint);
    f.Add("AttackDistance", &BaseBoss::AttackDistance);
    f.Add("AttackMoveSpeed", &BaseBoss::AttackMoveSpeed);
    f.Add("HP", &BaseBoss::HP);
    f.Add("IsAttacking", &BaseBoss::IsAttacking);
    f.Add("CurBossState", &BaseBoss::CurBossState);
    f.Add("DeathEffect", &BaseBoss::DeathEffect);
}

void BaseBoss::setAnimation(int value) {
    SetFigureAnimation(GetSceneObject(), value);
}

void BaseBoss::Init() {
    // Hits lower HP itself, so its starting value is kept here as the maximum for the HUD.
    mStartHp = HP;
    setAnimation(-1);
    PatrolIndex = 0;
    IsDead = false;
    CurState = State::Patrol;
    bindTargets();
}

void BaseBoss::Enter() {
    CurBossState = BossState::Enter;
    if (Node* start = StartPoint.Get()) GetNode().SetPosition(start->Position());
    setAnimation(4);
    CoroutineTool::Instance().StartCoroutine(kEnteringKey, [self = Handle<BaseBoss>(this)] {
        if (BaseBoss* boss = self.Get())
            boss->entering();
        else
            CoroutineTool::Instance().StopCoroutine(kEnteringKey); // its level was unloaded mid-entrance
    });
}

void BaseBoss::entering() {
    Node* enter = EnterPoint.Get();
    if (!enter) return;
    Node& node = GetNode();
    Vec3 dir = enter->Position() - node.Position();
    dir.y = 0;
    dir = dir.Normalized();
    node.SetForward(Vec3::Back());
    // Moves 50 units per second with height ignored, so a frame of 0.02 s covers 1 unit.
    node.SetPosition(node.Position() + dir * (Time::DeltaTime() * 50.0f));
    // Arrival is judged by z alone, so the boss has to come from a greater z than the enter point.
    // The coroutine is stopped before Scrowl, so the HUD entry and the delayed start are made
    // once.
    if (node.Position().z <= enter->Position().z) {
        setAnimation(1);
        CoroutineTool::Instance().StopCoroutine(kEnteringKey);
        Scrowl();
    }
}

void BaseBoss::Scrowl() {
    if (Huds* huds = Huds::Instance()) huds->AddHud(GetNode(), mStartHp, HP);
    CurBossState = BossState::Scrowl;
    CoroutineTool::Instance().CallMethodAfterSeconds(
        [self = Handle<BaseBoss>(this)](const Any& param) {
            if (BaseBoss* boss = self.Get()) boss->startFight(param);
        },
        Any(), kFightDelay);
}

void BaseBoss::startFight(const Any&) {
    CurBossState = BossState::Attacking;
    CurState = State::Attaking;
    if (Controller* squad = Controller::Instance.Get()) squad->AttackBoss();
}

void BaseBoss::Attaking() {
    if (TargetList().empty()) {
        setAnimation(3);
        CurState = State::None;
        UIManager::Instance().Open("FailUI", {});
        return;
    }
    Node* target = retarget();
    if (!target) {
        setAnimation(0);
        CurState = State::Patrol;
        return;
    }
    Node& node = GetNode();
    const float dt = Time::DeltaTime();
    // With f as forward, d as the offset to the target and k as dt * TurnSpeed, the new forward is
    // f + (d - f) * k. The offset is not normalized, so a distant target pulls harder.
    Vec3 turn = target->Position() - node.Position() - node.Forward();
    turn.y = 0;
    node.SetForward(node.Forward() + turn * (dt * TurnSpeed));
    const float dist = Vec3::Distance(node.Position(), target->Position());
    // AttackSpeed is in strikes per second: 2 gives an interval of 0.5 s.
    const float interval = 1.0f / AttackSpeed;
    if (dist <= AttackDistance) {
        mAttackTimeCount += dt;
        if (mAttackTimeCount >= interval) {
            setAnimation(2);
            // Subtracting instead of zeroing keeps the surplus time, so the rate does not drift:
            // 0.51 at an interval of 0.5 leaves 0.01.
            mAttackTimeCount -= interval;
            node.SetPosition(node.Position() + node.Forward() * (dt * AttackMoveSpeed * 0.2f));
            CurAttackTarget = CurTarget;
        }
        return;
    }
    setAnimation(0);
    node.SetPosition(node.Position() + node.Forward() * (dt * AttackMoveSpeed));
    IsAttacking = false;
    mAttackTimeCount = interval; // the first strike comes on the first frame in range
}

void BaseBoss::OnTriggerBegin(Node& other) {
    BaseBullet* bullet = other.GetComponent<BaseBullet>();
    // Only bullets not fired by enemies count, and each costs one point whatever else it carries.
    if (!bullet || bullet->FromEnemy) return;
    HP -= 1;
    if (Huds* huds = Huds::Instance()) huds->RefreshHud(GetNode(), mStartHp, HP);
    if (auto* flash = GetSceneObject().GetComponent<HitFlash>()) flash->Flash();
    GameSounds::Current().Play("BossHit");
    touch_feel::BossHit();
    BaseBullet::ReturnBullet(*bullet);
    if (HP <= 0) Dead();
}

void BaseBoss::Dead() {
    CurState = State::Dead;
    // The effect is created in the scene at the boss's position, because the boss itself is
    // switched off next.
    if (DeathEffect) DeathEffect->Instantiate(GetScene()).GetNode().SetPosition(GetNode().Position());
    GetSceneObject().SetActive(false);
    if (Controller* squad = Controller::Instance.Get()) squad->BossDead();
}
