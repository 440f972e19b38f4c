/*
 * Runs one enemy step per frame: Update first offers this enemy as a target to the squad's
 * figures, then does the step CurState names. Patrol passes to SearchTarget when the nearest
 * target is within FindDistance, SearchTarget passes to Attaking once the angle test holds, and
 * Attaking returns to Patrol when the target is lost. Start calls Init, which binds the target
 * list the steps read and enters Patrol. A squad shot leads from OnTriggerBegin to Dead, which
 * switches the object off.
 */
#include "game/actors/BaseEnemy.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Time.h"
#include "game/actors/BaseBullet.h"
#include "game/actors/GameSounds.h"
#include "game/actors/PlayerMove.h"
#include "game/flow/Controller.h"

#include <cmath>

void BaseEnemy::Reflect(Fields& f) {
    f.Add("CurState", &BaseEnemy::CurState);
    f.Add("BulletStartPos", &BaseEnemy::BulletStartPos);
    f.Add("BulletTemp", &BaseEnemy::BulletTemp);
    f.Add("Targets", &BaseEnemy::Targets);
    f.Add("PatrolPoints", &BaseEnemy::PatrolPoints);
    f.Add("ChangePatrolPointDistance", &BaseEnemy::ChangePatrolPointDistance);
    f.Add("PatrolIndex", &BaseEnemy::PatrolIndex);
    f.Add("PatrolTurnSpeed", &BaseEnemy::PatrolTurnSpeed);
    f.Add("PatrolMoveSpeed", &BaseEnemy::PatrolMoveSpeed);
    f.Add("FindDistance", &BaseEnemy::FindDistance);
    f.Add("TurnSpeed", &BaseEnemy::TurnSpeed);
    f.Add("CurTarget", &BaseEnemy::CurTarget);
    f.Add("CurAttackTarget", &BaseEnemy::CurAttackTarget);
    f.Add("FindAngle", &BaseEnemy::FindAngle);
    f.Add("AttackSpeed", &BaseEnemy::AttackSpeed);
    f.Add("IsDead", &BaseEnemy::IsDead);
}

const std::vector<Handle<Node>>& BaseEnemy::TargetList() const {
    // Returned by reference, so callers see the live list; if the bound controller is gone, the
    // designer's list serves again.
    if (mSquadBound)
        if (Controller* squad = mSquad.Get()) return squad->Players;
    return Targets;
}

void BaseEnemy::bindTargets() {
    mSquad = Controller::Instance;
    mSquadBound = true;
}

float BaseEnemy::distanceTo(const Handle<Node>& node) const {
    return Vec3::Distance(GetNode().Position(), node->Position());
}

size_t BaseEnemy::nearestTarget(float& distance) const {
    const auto& targets = TargetList();
    size_t best = 0;
    // Seeding with entry 0 is why the list must not be empty. For distances 7, 4, 4 the result is
    // index 1, since 4 < 4 is false.
    distance = distanceTo(targets[0]);
    for (size_t i = 1; i < targets.size(); ++i) {
        const float d = distanceTo(targets[i]);
        if (d < distance) {
            distance = d;
            best = i;
        }
    }
    return best;
}

void BaseEnemy::Start() {
    Init();
}

void BaseEnemy::Init() {
    PatrolIndex = 0;
    IsDead = false;
    // Replaces any state set beforehand, so the enemy starts by patrolling.
    CurState = State::Patrol;
    bindTargets();
}

void BaseEnemy::Update() {
    checkingPlayer();
    // CurState is read once here, so a step that changes it takes effect in the next frame.
    switch (CurState) {
    case State::Patrol:
        Patrol();
        break;
    case State::SearchTarget:
        SearchTarget();
        break;
    case State::Attaking:
        Attaking();
        break;
    case State::None:
    case State::Dead:
        break;
    }
}

void BaseEnemy::checkingPlayer() {
    const auto& targets = TargetList();
    for (size_t i = 0; i < targets.size(); ++i) {
        Node* member = targets[i].Get();
        if (!member) continue;
        const float d = Vec3::Distance(GetNode().Position(), member->Position());
        PlayerMove* figure = member->GetComponent<PlayerMove>();
        if (!figure) continue;
        // The range tested is the figure's own AttackDistance, not FindDistance. When several
        // enemies are in range, the last one to update holds ShootTarget.
        if (figure->CurState == PlayerMove::State::Dead) {
            figure->Attacking = false;
        } else if (d <= figure->AttackDistance) {
            figure->Attacking = true;
            figure->ShootTarget = Handle<Node>(GetNode());
        }
    }
}

Node* BaseEnemy::retarget() {
    // Cleared first, so that a nearest figure beyond FindDistance leaves no stale target. With
    // FindDistance 10, one at 10 is taken and one at 10.1 gives null.
    CurTarget.Reset();
    float distance = 0;
    const size_t nearest = nearestTarget(distance);
    if (distance <= FindDistance) CurTarget = TargetList()[nearest];
    return CurTarget.Get();
}

void BaseEnemy::Patrol() {
    Node& node = GetNode();
    const float dt = Time::DeltaTime();
    Node* next = nullptr;
    if (!PatrolPoints.empty()) {
        const int last = static_cast<int>(PatrolPoints.size()) - 1;
        // Heads for the point after the last one reached, wrapping at the end: with three points,
        // index 2 leads to 0.
        next = PatrolPoints[PatrolIndex < last ? static_cast<size_t>(PatrolIndex + 1) : 0].Get();
    }
    if (next) {
        const Vec3 dir = Vec3(next->Position() - node.Position()).Normalized();
        const Vec3 forward = node.Forward();
        // For unit vectors a gap of 0.1 is about 5.7 degrees; within it the heading is left alone.
        if (Vec3::Distance(dir, forward) > 0.1f) {
            const Vec3 turn = Vec3(dir - forward).Normalized();
            // The sign of the cross product's y tells on which side the point lies, so a change of
            // sign after the turn means it overshot. At 60 frames per second the default speed
            // gives a step of 12, longer than the gap of at most 2 between unit vectors, so the
            // turn ends in one frame.
            const float s0 = Vec3::Cross(forward, dir).y;
            node.SetForward(forward + turn * (dt * PatrolTurnSpeed));
            const float s1 = Vec3::Cross(node.Forward(), dir).y;
            if (s0 * s1 <= 0) node.SetForward(dir); // turned past the point: snap onto it
        }
    }
    const auto& targets = TargetList();
    if (!targets.empty()) {
        float d = 0;
        const size_t nearest = nearestTarget(d);
        if (d <= FindDistance) {
            CurState = State::SearchTarget;
            CurTarget = targets[nearest];
        }
    }
    // Tested even in the frame that finds a target, so the route position is up to date when
    // patrolling resumes.
    if (next && Vec3::Distance(next->Position(), node.Position()) <= ChangePatrolPointDistance) {
        const int last = static_cast<int>(PatrolPoints.size()) - 1;
        PatrolIndex = PatrolIndex < last ? PatrolIndex + 1 : 0;
    }
}

void BaseEnemy::SearchTarget() {
    Node* target = CurTarget.Get();
    if (!target) return;
    Node& node = GetNode();
    const Vec3 dir = target->Position() - node.Position();
    const Vec3 forward = node.Forward();
    // The offset is not normalised, so a distant target gives a larger turn.
    const Vec3 turn = dir - forward;
    const float s0 = Vec3::Cross(forward, dir).y;
    node.SetForward(forward + turn * (Time::DeltaTime() * TurnSpeed));
    const float s1 = Vec3::Cross(node.Forward(), dir).y;
    if (s0 * s1 <= 0) node.SetForward(dir);
    const float d = Vec3::Dot(dir, node.Forward());
    // Takes the remainder of d after whole multiples of pi: d = 7 leaves about 0.72, whose arc
    // cosine is 0.77, while d = 5 leaves 1.86 and the search continues.
    const float r = d - math::Pi * std::floor(d / math::Pi);
    // A remainder above 1 has no arc cosine: NaN fails the comparison and the search goes on.
    if (r <= 0.01f || std::abs(std::acos(r)) <= FindAngle) {
        CurState = State::Attaking;
        // The first shot waits a full interval after the target is found.
        mAttackTimeCount = 0;
    }
}

void BaseEnemy::Attaking() {
    // Must come before retarget, which needs a filled list. None has no step in Update, so the
    // enemy then stands idle.
    if (TargetList().empty()) {
        CurState = State::None;
        return;
    }
    // Chosen anew each frame, so the attack moves to whichever figure is now nearest.
    Node* target = retarget();
    if (!target) {
        CurState = State::Patrol;
        return;
    }
    Node& node = GetNode();
    const float dt = Time::DeltaTime();
    const Vec3 dir = target->Position() - node.Position();
    node.SetForward(node.Forward() + (dir - node.Forward()) * (dt * TurnSpeed));
    mAttackTimeCount += dt;
    const float interval = 1.0f / AttackSpeed;
    if (mAttackTimeCount >= interval) {
        // Subtracting keeps the surplus: at AttackSpeed 2 the interval is 0.5, and a count of 0.52
        // carries 0.02 over.
        mAttackTimeCount -= interval;
        fire();
    }
    // Outside [-1, 1] there is no angle: NaN fails the test and the attack goes on.
    const float theta = std::acos(Vec3::Dot(dir, node.Forward()));
    if (std::abs(theta) > FindAngle || Vec3::Distance(node.Position(), target->Position()) > FindDistance)
        CurState = State::Patrol;
}

void BaseEnemy::fire() {
    Node* muzzle = BulletStartPos.Get();
    Node* target = CurTarget.Get();
    if (!BulletTemp || !muzzle || !target) return;
    Vec3 dir = target->Position() - muzzle->Position();
    // Flattened so the shot flies level; a target straight above or below the muzzle then has no
    // direction, and no shot is made.
    dir.y = 0;
    dir = dir.Normalized();
    if (dir.SqrLength() == 0) return;
    BaseBullet::CreateBullet(BulletTemp, muzzle->Position(), dir, true);
}

void BaseEnemy::OnTriggerBegin(Node& other) {
    BaseBullet* bullet = other.GetComponent<BaseBullet>();
    if (!bullet || bullet->FromEnemy) return;
    // The shot is handed back before the enemy dies, so it is spent on this hit.
    BaseBullet::ReturnBullet(*bullet);
    Dead();
}

void BaseEnemy::Dead() {
    CurState = State::Dead;
    if (Controller* squad = Controller::Instance.Get())
        squad->ShowDeadEffect(GetNode().Position(), Rgba::Red());
    GameSounds::Current().Play("Hit");
    // Inactive rather than destroyed: figures aiming here test ActiveSelf to drop their target.
    GetSceneObject().SetActive(false);
}
