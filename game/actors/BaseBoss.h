#pragma once
// The boss: stands until the controller calls Enter, walks in from its start point, shows its health bar and,
// 1.5 seconds later, fights: it walks to the nearest figure and strikes it with its hands (BossHand) while
// its strike clip calls HandActive / HandInActive. Each squad shot costs one hit point.

#include "engine/core/Any.h"
#include "game/actors/BaseEnemy.h"

class Animator;
class ObjectTemplate;

class BaseBoss : public BaseEnemy {
public:
    enum class BossState : int { Wait = 0, Enter = 1, Scrowl = 2, Attacking = 3, Dead = 4 };

    /// The scheduler key of the entrance; one entrance runs at a time.
    static constexpr const char* kEnteringKey = "entering";
    static constexpr float kFightDelay = 1.5f; // seconds of real time between arrival and fight

    Handle<Node> StartPoint;
    Handle<Node> EnterPoint;      // only its z decides arrival
    float AttackDistance = 1.0f;  // strike range
    float AttackMoveSpeed = 2.0f; // units per second towards the target
    int HP = 20;
    bool IsAttacking = false; // a strike is live
    BossState CurBossState = BossState::Wait;
    std::shared_ptr<ObjectTemplate> DeathEffect; // shown where the boss falls; none by default

    void Init() override;
    virtual void Enter();
    virtual void Scrowl();
    /// Called by the strike clip's events.
    void HandActive() { IsAttacking = true; }
    void HandInActive() { IsAttacking = false; }

    void Start() override { Init(); }
    void OnTriggerBegin(Node& other) override;

    static void Reflect(Fields& f);

protected:
    void Patrol() override {}
    void Attaking() override;
    void Dead() override;
    void entering();

private:
    void startFight(const Any& param);
    void setAnimation(int value);

    int mStartHp = 0;
};

GAME_ENUM_NAMES(BaseBoss::BossState, {"Wait", 0}, {"Enter", 1}, {"Scrowl", 2}, {"Attacking", 3}, {"Dead", 4})
