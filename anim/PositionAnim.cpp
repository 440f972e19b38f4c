#include "anim/PositionAnim.h"

#include "engine/core/Time.h"
#include "engine/core/UINode.h"

GAME_REGISTER_COMPONENT(PositionAnim);

void PositionAnim::Reflect(Fields& f) {
    BaseAnim::Reflect(f);
    f.Add("PosScale", &PositionAnim::PosScale);
    f.Add("UI", &PositionAnim::UI);
    f.Add("DelayTime", &PositionAnim::DelayTime);
    f.Add("DoX", &PositionAnim::DoX);
    f.Add("DoY", &PositionAnim::DoY);
    f.Add("DoZ", &PositionAnim::DoZ);
    f.Add("Offset", &PositionAnim::Offset);
}

void PositionAnim::Play() {
    BaseAnim::Play();
    mStartTime = Time::PhysicsTime();
}

void PositionAnim::Stop() { BaseAnim::Stop(); }

void PositionAnim::OnEnable() {
    if (PlayOnAwake) Play();
}

void PositionAnim::Update() {
    if (!mIsPlaying) return;
    const std::optional<float> v = sample(mStartTime, DelayTime);
    if (!v) return;
    const Vec3 animated = PosScale * *v;
    if (UI) {
        UINode* ui = GetNode().AsUI();
        if (!ui) return;
        const Vec2 at = ui->AnchoredPosition;
        const Vec3 next = pick({at.x, at.y, 0}, animated, DoX, DoY, false) + Offset;
        ui->AnchoredPosition = {next.x, next.y};
        return;
    }
    Node& node = GetNode();
    node.SetLocalPosition(pick(node.LocalPosition(), animated, DoX, DoY, DoZ) + Offset);
}
