#pragma once
// A stick figure of the player's side: idle in the level until recruited, then in the squad. It turns to and
// fires at the target an enemy or the boss hands it, recruits idle figures it touches, dies against enemies,
// enemy shots and obstacles (splashing green into the obstacle's texture), and side-steps in the boss fight.

#include "engine/core/Any.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

#include <memory>
#include <vector>

class Animator;
class ObjectTemplate;

class PlayerMove : public Component {
public:
    enum class State : int {
        Idle = 0,
        Move = 1,
        Attaking = 2,
        WaitBoss = 3,
        AttackBoss = 4,
        Dead = 5,
        Win = 6
    };

    /// The head node whose material colour shows the figure's state.
    static constexpr const char* kHeadPath = "Stickman_heads_sphere";
    /// Where shots leave the figure.
    static constexpr const char* kMuzzlePath =
        "Skelet.c/root/pelvis/spine_01/spine_02/spine_03/clavicle_r/upperarm_r/lowerarm_r/hand_r/thumb_01_r/"
        "thumb_02_r/MinigunPlaceholderSkel/ShootPos";

    State CurState = State::Idle;
    std::vector<Handle<Node>> LinkedTrans; // join together with this figure when it is recruited
    Rgba IdleColor;
    Rgba MoveColor;               // given to the figures this one recruits
    float AttackDistance = 15.0f; // enemies within it make themselves this figure's target
    bool Attacking = false;
    float AttackSpeed = 0.2f; // shots per second
    std::shared_ptr<ObjectTemplate> BulletTemp;
    Handle<Node> ShootTarget;
    Handle<Node> BulletStartPos; // replaced before the first frame by the node at kMuzzlePath

    // Operations
    void Dead();
    void Win();
    void AttackBoss();

    // Lifecycle
    void OnCreate() override;
    void Start() override;
    void Update() override;
    void OnTriggerBegin(Node& other) override { contact(other); }
    void OnCollisionBegin(Node& other) override { contact(other); }

    static void Reflect(Fields& f);

private:
    struct Ray {
        Vec3 Origin;
        Vec3 Direction;
    };

    void checkAttacking();
    void attackingBoss();
    void afterWin();
    void changeMoveDir(const Any& param);
    void showDeatEffect(Node& trans);
    void contact(Node& other);
    void recruit(PlayerMove& other);
    void turnTowards(const Vec3& v);
    void setAnimation(int value);
    void headColour(Node& figure, const Rgba& colour);
    void showStateColour(); // IdleColor or MoveColor on the head, by CurState

    float mAttackingTimeCount = 0; // seconds towards the next shot
    Ray mRay;
    std::vector<Vec2> mTexCoords;
    bool mToLeft = false;
    bool mBroken = false;         // a content error stopped the figure
    bool mReportedNoShot = false; // the missing bullet was reported
};

GAME_ENUM_NAMES(PlayerMove::State, {"Idle", 0}, {"Move", 1}, {"Attaking", 2}, {"WaitBoss", 3},
                {"AttackBoss", 4}, {"Dead", 5}, {"Win", 6})
