#include "game/flow/CameraFollow.h"

#include "engine/core/ContentError.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "framework/UIManager.h"
#include "game/actors/BaseBoss.h"
#include "game/flow/Controller.h"
#include "game/flow/Huds.h"

#include <algorithm>
#include <cmath>

void CameraFollow::Reflect(Fields& f) {
    f.Add("Squad", &CameraFollow::Squad);
    f.Add("Smoothing", &CameraFollow::Smoothing);
    f.Add("Margin", &CameraFollow::Margin);
    f.Add("FigureRadius", &CameraFollow::FigureRadius);
    f.Add("FigureHeight", &CameraFollow::FigureHeight);
    f.Add("FeetAt", &CameraFollow::FeetAt);
    f.Add("PushIn", &CameraFollow::PushIn);
    f.Add("BossRoom", &CameraFollow::BossRoom);
}

void CameraFollow::OnCreate() {
    if (!GetNode().Parent()) {
        ReportContentError(*this, "node", "has no parent to follow the squad from; it stays where it is");
        SetEnabled(false);
        return;
    }
    if (!Squad.Get() || !GetSceneObject().GetComponent<Camera>()) {
        ReportContentError(*this, Squad.Get() ? "Camera" : "Squad", "is not set; the camera does not follow");
        SetEnabled(false);
        return;
    }
    mBosses.reserve(4);
    mMeshes.reserve(32);
    place(1.0f); // the frame the level is made in already frames the squad
}

void CameraFollow::findBosses(const Controller& squad) {
    mBosses.clear();
    const Node* group = squad.BossGroup.Get();
    if (!squad.InBossStage() || !group) return;
    for (const Node* child : group->Children()) {
        const BaseBoss* boss = child->GetComponent<BaseBoss>();
        if (!boss || !child->Owner().ActiveInHierarchy()) continue;
        if (boss->CurBossState == BaseBoss::BossState::Scrowl ||
            boss->CurBossState == BaseBoss::BossState::Attacking)
            mBosses.push_back(child);
    }
}

void CameraFollow::Update() {
    const float dt = Time::DeltaTime();
    place(Smoothing > 0 ? 1.0f - std::exp(-dt / Smoothing) : 1.0f);
}

void CameraFollow::place(float blend) {
    const Controller* squad = Squad.Get();
    const Camera* camera = GetSceneObject().GetComponent<Camera>();
    const Node* rest = GetNode().Parent();
    if (!squad || !camera || !rest) return;

    // In the space of the parent (where this node stands at offset 0, backed 0), looking along +z.
    const Vec2 size = camera->PixelSize();
    const float aspect = size.y > 0 ? size.x / size.y : 1.0f;
    const float keep = std::clamp(1.0f - Margin, 0.1f, 1.0f);
    const float tanHalf = std::tan(glm::radians(camera->FieldOfView) * 0.5f); // half height per unit of depth
    const float ky = keep * tanHalf;
    float kx = ky * aspect;
    float kyBar = ky; // the part of the half height a bar's foot may rise to
    findBosses(*squad);
    const Huds* huds = Huds::Instance();
    if (!mBosses.empty() && huds && size.x > 0 && size.y > 0) {
        // A bar is as wide and rises as far in pixels at any distance: it narrows the room of everything
        // (sideways, what frames the squad frames the bars) and lowers the room of the bosses' feet.
        const Vec2 reach = huds->BarReach() * UIManager::Instance().GetScaleFactor();
        kx = tanHalf * aspect * std::max(0.1f, keep - 2.0f * reach.x / size.x);
        kyBar = tanHalf * std::max(0.1f, keep - 2.0f * reach.y / size.y);
    }
    const glm::mat4 toRest = glm::inverse(rest->LocalToWorld());
    // Seen from (offset, lift, -back) a point v shows when
    //   |v.x - offset| <= kx * (v.z + back)  and  -bottom * (v.z + back) <= v.y - lift <= up * (v.z + back).
    // Sideways only the back matters; up and down the lift moves everything at once, so the lowest point can
    // sit low on the screen (`FeetAt`) whatever the distance the width asks for.
    const float kyFeet = std::clamp(2.0f * FeetAt - 1.0f, 0.0f, keep) * tanHalf;
    float spreadLo = -1e30f, spreadHi = 1e30f; // offsets that show every point, before backing away
    float lowFeet = 1e30f, lowHard = 1e30f; // min of v.y + bottom * v.z: the lift that puts it at the bottom
    float topFig = -1e30f, topBar = -1e30f; // max of v.y - up * v.z, for the two rooms above
    // A world point to show; `bar` if its room above is the bar's.
    const auto frame = [&](const Vec3& world, bool bar) {
        const Vec3 v(toRest * glm::vec4(glm::vec3(world), 1.0f));
        spreadLo = std::max(spreadLo, v.x - kx * v.z);
        spreadHi = std::min(spreadHi, v.x + kx * v.z);
        lowFeet = std::min(lowFeet, v.y + kyFeet * v.z);
        lowHard = std::min(lowHard, v.y + ky * v.z);
        float& top = bar ? topBar : topFig;
        top = std::max(top, v.y - (bar ? kyBar : ky) * v.z);
    };
    float minX = 1e30f, maxX = -1e30f;
    int count = 0;
    for (const Handle<Node>& member : squad->Players) {
        const Node* n = member.Get();
        if (!n || !n->Owner().ActiveInHierarchy()) continue;
        const Vec3 p = n->Position();
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        ++count;
        for (int corner = 0; corner < 8; ++corner)
            frame({p.x + ((corner & 1) ? FigureRadius : -FigureRadius),
                   p.y + ((corner & 2) ? FigureHeight : 0.0f),
                   p.z + ((corner & 4) ? FigureRadius : -FigureRadius)},
                  false);
    }
    for (const Node* boss : mBosses) {
        // Its drawn bounds, and its feet with the bar's rise above them.
        frame(boss->Position(), true);
        mMeshes.clear();
        boss->Owner().GetComponentsInChildren<MeshFilter>(mMeshes);
        for (const MeshFilter* filter : mMeshes) {
            const auto mesh = filter->GetMesh();
            if (!mesh) continue;
            const MeshBounds& b = mesh->Bounds();
            for (int corner = 0; corner < 8; ++corner) {
                // With room around it: a strike swings the arms out faster than the view follows.
                const Vec3 p = filter->GetNode().TransformPoint({(corner & 1) ? b.Max.x : b.Min.x,
                                                                 (corner & 2) ? b.Max.y : b.Min.y,
                                                                 (corner & 4) ? b.Max.z : b.Min.z});
                frame({p.x + ((corner & 1) ? BossRoom : -BossRoom), p.y + ((corner & 2) ? BossRoom : 0.0f),
                       p.z},
                      false);
            }
        }
    }
    if (count == 0) { // nobody left to frame: stay over where the squad was last seen
        if (!mHolding) mHeld = GetNode().Position();
        mHolding = true;
        GetNode().SetPosition(mHeld);
        return;
    }
    mHolding = false;

    // The least back at which some lift shows the highest point with the lowest at `bottom`:
    // top - up * back <= low + bottom * back.
    const auto tall = [&](float low, float bottom) {
        float need = (topFig - low) / (ky + bottom);
        if (topBar > -1e30f) need = std::max(need, (topBar - low) / (kyBar + bottom));
        return need;
    };
    const float wide = (spreadLo - spreadHi) / (2.0f * kx);
    const float must = std::max(wide, tall(lowHard, ky)); // nearer than this something leaves the screen
    const float want = std::max({must, tall(lowFeet, kyFeet), -PushIn});
    // Back away at once when the squad needs it, settle on the wanted distance smoothly.
    mBack = std::max(must, mBack + (want - mBack) * blend);
    const float liftLo = std::max(topFig - ky * mBack, topBar - kyBar * mBack); // the highest point shows
    const float liftHi = lowHard + ky * mBack;                                  // the lowest point shows
    // What sets the lowest point's place follows smoothly, so a figure that joins in front does not jerk the
    // view; a change of distance moves it at once, so backing away keeps the feet where they were.
    mLow += (lowFeet - mLow) * blend;
    mLift = std::clamp(mLow + kyFeet * mBack, std::min(liftLo, liftHi), liftHi);
    const float loX = spreadLo - kx * mBack; // offsets that show every point at this distance
    const float hiX = spreadHi + kx * mBack;
    const float centre = Vec3(toRest * glm::vec4((minX + maxX) * 0.5f, 0.0f, 0.0f, 1.0f)).x;
    mOffset += (centre - mOffset) * blend;
    if (loX <= hiX) mOffset = std::clamp(mOffset, loX, hiX);
    GetNode().SetLocalPosition({mOffset, mLift, -mBack});
}
