#include "game/flow/CameraFollow.h"

#include "engine/core/ContentError.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/flow/Controller.h"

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
    place(1.0f); // the frame the level is made in already frames the squad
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
    const float ky =
        keep * std::tan(glm::radians(camera->FieldOfView) * 0.5f); // half height per unit of depth
    const float kx = ky * aspect;
    const glm::mat4 toRest = glm::inverse(rest->LocalToWorld());
    float spreadLo = -1e30f, spreadHi = 1e30f; // offsets that show every point, before backing away
    float needBack = 0.0f;
    float minX = 1e30f, maxX = -1e30f;
    int count = 0;
    for (const Handle<Node>& member : squad->Players) {
        const Node* n = member.Get();
        if (!n || !n->Owner().ActiveInHierarchy()) continue;
        const Vec3 p = n->Position();
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        ++count;
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 world{p.x + ((corner & 1) ? FigureRadius : -FigureRadius),
                             p.y + ((corner & 2) ? FigureHeight : 0.0f),
                             p.z + ((corner & 4) ? FigureRadius : -FigureRadius)};
            const Vec3 v(toRest * glm::vec4(glm::vec3(world), 1.0f));
            // |v.y| <= ky * (v.z + back)
            needBack = std::max(needBack, std::abs(v.y) / ky - v.z);
            // |v.x - offset| <= kx * (v.z + back)
            spreadLo = std::max(spreadLo, v.x - kx * v.z);
            spreadHi = std::min(spreadHi, v.x + kx * v.z);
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
