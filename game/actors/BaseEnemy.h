#pragma once
// An enemy soldier: patrols a route of points, turns to a squad figure that comes in sight, and faces the
// nearest figure while attacking, firing enemy shots when its template gives it a bullet. Every frame, in any
// state, it makes itself the target of every living figure within that figure's firing range. A squad shot
// kills it. The boss derives from it and replaces the steps.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

#include <memory>
#include <vector>

class Controller;
class ObjectTemplate;

class BaseEnemy : public Component {
public:
    enum class State : int { None = 0, Patrol = 1, SearchTarget = 2, Attaking = 3, Dead = 4 };

    State CurState = State::None;
    Handle<Node> BulletStartPos; // muzzle of the enemy's shots
    std::shared_ptr<ObjectTemplate> BulletTemp;
    std::vector<Handle<Node>> Targets; // designer list; Init binds the squad controller's list instead
    std::vector<Handle<Node>> PatrolPoints;
    float ChangePatrolPointDistance = 0.5f;
    int PatrolIndex = 0; // the point last reached
    float PatrolTurnSpeed = 720.0f;
    float PatrolMoveSpeed = 1.0f; // read by nothing: enemies travel by their scene set-up
    float FindDistance = 10.0f;
    float TurnSpeed = 360.0f;
    Handle<Node> CurTarget;
    Handle<Node> CurAttackTarget; // the boss's strike target
    float FindAngle = 20.0f;      // compared with an arc cosine in radians
    float AttackSpeed = 1.0f;     // attacks per second
    bool IsDead = false;

    virtual void Init();

    /// The squad list the enemy looks at: the controller's own Players once bound, else Targets.
    [[nodiscard]] const std::vector<Handle<Node>>& TargetList() const;

    // Lifecycle
    void Start() override;
    void Update() override;
    void OnTriggerBegin(Node& other) override;

    static void Reflect(Fields& f);

protected:
    virtual void Patrol();
    virtual void SearchTarget();
    virtual void Attaking();
    virtual void Dead();

    /// Binds TargetList to the current controller's Players (the list itself, so every change is seen).
    void bindTargets();
    /// Index of the nearest member of TargetList (lower index on ties); the list must not be empty.
    [[nodiscard]] size_t nearestTarget(float& distance) const;
    /// Makes CurTarget the nearest member of TargetList if it is within FindDistance, else none, and returns
    /// it; the list must not be empty.
    Node* retarget();
    [[nodiscard]] float distanceTo(const Handle<Node>& node) const;
    void fire();

    float mAttackTimeCount = 0; // seconds

private:
    void checkingPlayer();

    Handle<Controller> mSquad; // whose Players list TargetList is
    bool mSquadBound = false;
};

GAME_ENUM_NAMES(BaseEnemy::State, {"None", 0}, {"Patrol", 1}, {"SearchTarget", 2}, {"Attaking", 3},
                {"Dead", 4})
