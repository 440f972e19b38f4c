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
    float spreadLo = -1e30f, spreadHi = 1e30f; // offsets that show every point, before backing away
    float needBack = 0.0f;
    // A world point to show; `up` is the room above it, per unit of depth.
    const auto frame = [&](const Vec3& world, float up) {
        const Vec3 v(toRest * glm::vec4(glm::vec3(world), 1.0f));
        // -ky * (v.z + back) <= v.y <= up * (v.z + back)
        needBack = std::max(needBack, std::max(v.y / up, -v.y / ky) - v.z);
        // |v.x - offset| <= kx * (v.z + back)
        spreadLo = std::max(spreadLo, v.x - kx * v.z);
        spreadHi = std::min(spreadHi, v.x + kx * v.z);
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
                  ky);
    }
    for (const Node* boss : mBosses) {
        // Its drawn bounds, and its feet with the bar's rise above them.
        frame(boss->Position(), kyBar);
        mMeshes.clear();
        boss->Owner().GetComponentsInChildren<MeshFilter>(mMeshes);
        for (const MeshFilter* filter : mMeshes) {
            const auto mesh = filter->GetMesh();
            if (!mesh) continue;
            const MeshBounds& b = mesh->Bounds();
            for (int corner = 0; corner < 8; ++corner)
                frame(filter->GetNode().TransformPoint({(corner & 1) ? b.Max.x : b.Min.x,
                                                        (corner & 2) ? b.Max.y : b.Min.y,
                                                        (corner & 4) ? b.Max.z : b.Min.z}),
                      ky);
        }
    }
    if (count == 0) { // nobody left to frame: stay over where the squad was last seen
        if (!mHolding) mHeld = GetNode().Position();
        mHolding = true;
        GetNode().SetPosition(mHeld);
        return;
    }
    mHolding = false;

    needBack = std::max(needBack, (spreadLo - spreadHi) / (2.0f * kx));
    // Back away at once when the squad needs it, come in again smoothly.
    mBack = std::max(needBack, mBack + (needBack - mBack) * blend);
    const float loX = spreadLo - kx * mBack; // offsets that show every point at this distance
    const float hiX = spreadHi + kx * mBack;
    const float centre = Vec3(toRest * glm::vec4((minX + maxX) * 0.5f, 0.0f, 0.0f, 1.0f)).x;
    mOffset += (centre - mOffset) * blend;
    if (loX <= hiX) mOffset = std::clamp(mOffset, loX, hiX);
    GetNode().SetLocalPosition({mOffset, 0.0f, -mBack});
}
