/*
 * Update aims and fires, then side-steps in the boss fight, then holds the winning pose, with
 * CurState deciding which steps act. Touches come in separately through contact, which recruits,
 * kills this figure or does nothing. Shooting is driven by Attacking and ShootTarget: Attacking is
 * cleared here once the target is inactive, and AttackBoss sets it without choosing a target. The
 * Controller is optional throughout, so without one a figure still changes state and plays its
 * sounds but joins or leaves no list.
 */
#include "game/actors/PlayerMove.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "framework/CoroutineTool.h"
#include "game/actors/BaseBoss.h"
#include "game/actors/BaseBullet.h"
#include "game/actors/BossHand.h"
#include "game/actors/DoorSwitch.h"
#include "game/actors/FigureAnimation.h"
#include "game/actors/GameSounds.h"
#include "game/actors/Ground.h"
#include "game/actors/TouchFeel.h"
#include "game/flow/Controller.h"

#include <algorithm>
#include <cstdio>

namespace {
constexpr int kSplashRays = 20;
constexpr float kRayBack = 2.0f; // rays start this far in front of the obstacle
constexpr float kRayLength = 3.0f;

Renderer* RendererOn(Node& node) {
    return node.GetComponent<Renderer>();
}
} // namespace

void PlayerMove::Reflect(Fields& f) {
    f.Add("CurState", &PlayerMove::CurState);
    f.Add("LinkedTrans", &PlayerMove::LinkedTrans);
    f.Add("IdleColor", &PlayerMove::IdleColor);
    f.Add("MoveColor", &PlayerMove::MoveColor);
    f.Add("AttackDistance", &PlayerMove::AttackDistance);
    f.Add("Attacking", &PlayerMove::Attacking);
    f.Add("AttackSpeed", &PlayerMove::AttackSpeed);
    f.Add("BulletTemp", &PlayerMove::BulletTemp);
    f.Add("ShootTarget", &PlayerMove::ShootTarget);
    f.Add("BulletStartPos", &PlayerMove::BulletStartPos);
}

void PlayerMove::OnCreate() {
    showStateColour(); // drawn in the frame it is made in, before its Start
}

void PlayerMove::Start() {
    Node* head = GetNode().Find(kHeadPath);
    if (!head || !RendererOn(*head)) {
        ReportContentError(*this, kHeadPath,
                           head ? "has no renderer; the figure stops" : "is missing; the figure stops");
        // Kept besides the disabling so that contact can ignore touches on a figure that never
        // became usable.
        mBroken = true;
        SetEnabled(false);
        return;
    }
    if (Node* muzzle = GetNode().Find(kMuzzlePath)) BulletStartPos = Handle<Node>(muzzle);
    showStateColour();
}

void PlayerMove::showStateColour() {
    if (CurState == State::Idle) headColour(GetNode(), IdleColor);
    if (CurState == State::Move) headColour(GetNode(), MoveColor);
}

// Each link is checked for null because OnCreate gets here before Start has verified the head, and
// recruit may colour a figure whose head is missing.
void PlayerMove::headColour(Node& figure, const Rgba& colour) {
    Node* head = figure.Find(kHeadPath);
    Renderer* renderer = head ? RendererOn(*head) : nullptr;
    std::shared_ptr<Material> material = renderer ? renderer->GetMaterial() : nullptr;
    if (material) material->SetColor("_Color", colour);
}

void PlayerMove::setAnimation(int value) {
    SetFigureAnimation(GetSceneObject(), value);
}

// Adds v to the facing in proportion to frame time. Given the difference to a wanted direction, it
// closes that share of the gap per frame, 2% at 0.02 s, so the turn eases out instead of snapping.
void PlayerMove::turnTowards(const Vec3& v) {
    Node& node = GetNode();
    node.SetForward(node.Forward() + v * Time::DeltaTime());
}

void PlayerMove::Update() {
    checkAttacking();
    attackingBoss();
    afterWin();
}

void PlayerMove::checkAttacking() {
    // While waiting for the boss the figure neither turns nor fires, and its shot timer stands
    // still.
    if (CurState == State::WaitBoss) return;
    Node& node = GetNode();
    if (!Attacking) {
        turnTowards(Vec3::Forward() - node.Forward());
        return;
    }
    Node* target = ShootTarget.Get();
    if (!target) return;
    if (!target->Owner().ActiveSelf()) {
        turnTowards(Vec3::Forward() - node.Forward());
        Attacking = false;
        return;
    }
    const Vec3 d = target->Position() - node.Position();
    if (d.z < 0) {
        turnTowards(Vec3::Forward() - node.Forward());
    } else {
        // Example: facing (0, 0, 1) with the target at (6, 0, 8), w is (6, 0, 7), and after 0.02 s
        // the facing is (0.12, 0, 1.14), about 6 degrees round.
        const Vec3 w = d - node.Forward(); // not normalised: a far target turns the figure faster
        turnTowards({w.x, 0.0f, w.z});
    }
    const float interval = 1.0f / AttackSpeed;
    // The timer runs only with an active target, so from zero at AttackSpeed 0.2 the first shot
    // needs 5 seconds of aiming. Subtracting the interval rather than zeroing the timer carries
    // the overshoot into the next shot.
    if (mAttackingTimeCount >= interval) {
        mAttackingTimeCount -= interval; // a withheld shot uses up the interval too
        const Vec3 dir = d.Normalized();
        // Ordinary targets are shot at only while ahead in world z; the boss may be fired on from
        // any side, since figures circle it.
        if (target->GetComponent<BaseBoss>() || dir.z > 0) {
            Node* muzzle = BulletStartPos.Get();
            if (!BulletTemp || !muzzle) {
                if (!mReportedNoShot)
                    ReportContentError(*this, BulletTemp ? "BulletStartPos" : "BulletTemp",
                                       "is not set; the figure does not fire");
                mReportedNoShot = true;
            } else {
                BaseBullet::CreateBullet(BulletTemp, muzzle->Position(), dir, false);
                GameSounds::Current().Shot();
            }
        }
    }
    mAttackingTimeCount += Time::DeltaTime();
}

void PlayerMove::attackingBoss() {
    if (CurState != State::AttackBoss) return;
    Node* target = ShootTarget.Get();
    if (!target) return; // an inactive target still counts
    Node& node = GetNode();
    const Vec3 d = target->Position() - node.Position();
    // Stepping along the figure's own side axis while turning to the boss bends the path around
    // it, at 2 units per second.
    const Vec3 side = mToLeft ? -node.Right() : node.Right();
    node.SetPosition(node.Position() + side * (Time::DeltaTime() * 2.0f));
    turnTowards({d.x, 0.0f, d.z});
}

void PlayerMove::afterWin() {
    // Runs last in Update, so it overrides whatever turn checkAttacking made in the same frame.
    if (CurState == State::Win) GetNode().SetForward(Vec3::Back());
}

void PlayerMove::Win() {
    CurState = State::Win;
    setAnimation(2);
}

void PlayerMove::AttackBoss() {
    CurState = State::AttackBoss;
    Attacking = true;
    setAnimation(3);
    // Needs CurState to be AttackBoss already, or the chain would end on its first call.
    changeMoveDir(Any());
}

void PlayerMove::changeMoveDir(const Any&) {
    if (CurState != State::AttackBoss) return; // ends the chain
    Random& rng = Time::Rng();
    const int a = rng.Range(0, 100);
    const float delay = rng.Range(0.5f, 1.0f);
    // Bit 1 of the roll picks the side: 5 (binary 101) goes left, 6 (binary 110) goes right. The
    // choice holds for 0.5 to 1 second.
    mToLeft = (a & 2) == 0;
    setAnimation(mToLeft ? 4 : 5);
    CoroutineTool::Instance().CallMethodAfterSeconds(
        [self = Handle<PlayerMove>(this)](const Any& param) {
            // The handle, not a raw pointer, is captured because the figure may be gone when the
            // delay ends.
            if (PlayerMove* figure = self.Get()) figure->changeMoveDir(param);
        },
        Any(), delay);
}

void PlayerMove::contact(Node& other) {
    if (mBroken) return;
    // This must precede the BaseEnemy test, as BaseBoss is a BaseEnemy too. The boss's body does
    // no harm here; its kill is left to BossHand.
    if (other.GetComponent<BossHand>() || other.GetComponent<BaseBoss>() || other.GetComponent<DoorSwitch>())
        return;
    if (BaseBullet* bullet = other.GetComponent<BaseBullet>()) {
        if (bullet->FromEnemy) Dead();
        return;
    }
    if (other.GetComponent<BaseEnemy>()) {
        Dead();
        return;
    }
    if (PlayerMove* touched = other.GetComponent<PlayerMove>()) {
        if (touched->CurState != State::Idle) return;
        recruit(*touched);
        // Links are followed one level deep only. The touched figure is already in Move, so a link
        // back to it, or a figure listed twice, is skipped by the Idle test.
        for (const Handle<Node>& linked : touched->LinkedTrans) {
            Node* node = linked.Get();
            PlayerMove* figure = node ? node->GetComponent<PlayerMove>() : nullptr;
            if (figure && figure->CurState == State::Idle) recruit(*figure);
        }
        GameSounds::Current().Play("Recruit");
        touch_feel::Recruit();
        return;
    }
    if (other.GetComponent<Ground>()) return;
    Dead();
    showDeatEffect(other);
}

void PlayerMove::recruit(PlayerMove& figure) {
    figure.setAnimation(1);
    figure.CurState = State::Move;
    figure.headColour(figure.GetNode(), MoveColor);
    if (Controller* squad = Controller::Instance.Get()) squad->AddPlayer(figure.GetNode());
}

// contact goes on to use this figure after an obstacle death, so nothing called here may destroy
// it at once.
void PlayerMove::Dead() {
    CurState = State::Dead;
    Controller* squad = Controller::Instance.Get();
    if (squad) squad->ShowDeadEffect(GetNode().Position(), Rgba::Green());
    GameSounds::Current().Play("Death");
    touch_feel::Death();
    GetSceneObject().SetActive(false);
    if (squad) squad->DeletePlayer(GetNode());
}

void PlayerMove::showDeatEffect(Node& trans) {
    const Vec3 at = trans.Position();
    Log::Info(trans.Name());
    char position[96];
    std::snprintf(position, sizeof position, "(%.2f, %.2f, %.2f)", at.x, at.y, at.z);
    Log::Info(position);

    Renderer* renderer = RendererOn(trans);
    std::shared_ptr<Texture2D> texture =
        renderer ? std::dynamic_pointer_cast<Texture2D>(renderer->GetMaterial()->GetTexture("_MainTex"))
                 : nullptr;
    if (!texture) {
        ReportContentError(*this, "obstacle '" + trans.Name() + "'",
                           "has no renderer with a _MainTex texture to splash; nothing is painted");
        return;
    }
    mTexCoords.clear();
    Random& rng = Time::Rng();
    for (int n = 0; n < kSplashRays; ++n) {
        const float r = rng.Range(0.1f, 0.6f);
        const float angle = rng.Range(0.0f, 360.0f) * math::Deg2Rad;
        const Vec3 offset{r * math::Cos(angle), r * math::Sin(angle), 0.0f}; // (r, 0, 0) turned about world z
        // Rays start 2 units before the obstacle's centre and run 3 along +z, reaching 1 unit past
        // it. They scatter around that centre, not around the point of contact.
        mRay.Origin = at - Vec3(0, 0, kRayBack) + offset;
        mRay.Direction = Vec3::Forward();
        const auto hit = Physics::Raycast(mRay.Origin, mRay.Direction, kRayLength);
        // A ray stopped by another node, even a child of the obstacle, leaves no blot.
        if (hit && hit->HitNode.Get() == &trans) mTexCoords.push_back(hit->TextureCoord);
    }
    const int width = texture->Width();
    const int height = texture->Height();
    for (const Vec2& uv : mTexCoords) {
        // Each hit paints a disc: a = 50 gives half = 25, so around cx = 100 columns 75 to 125 are
        // scanned and pixels nearer than 25 turn green. Clamping top and left to 0 and stopping at
        // width and height keeps writes inside the texture.
        const int a = rng.Range(20, 130);
        const int half = a / 2;
        const int cx = static_cast<int>(uv.x * static_cast<float>(width));
        const int cy = static_cast<int>(uv.y * static_cast<float>(height));
        const int top = std::max(cy - half, 0);
        const int left = std::max(cx - half, 0);
        for (int i = top; i <= top + a && i < height; ++i)
            for (int j = left; j <= left + a && j < width; ++j)
                if ((j - cx) * (j - cx) + (i - cy) * (i - cy) < half * half)
                    texture->SetPixel(j, i, Rgba::Green());
    }
    texture->Apply();
    mTexCoords.clear();
}
