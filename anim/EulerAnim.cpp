#include "anim/EulerAnim.h"

#include "engine/core/Time.h"

GAME_REGISTER_COMPONENT(EulerAnim);

void EulerAnim::Reflect(Fields& f) {
    BaseAnim::Reflect(f);
    f.Add("EulerScale", &EulerAnim::EulerScale);
    f.Add("DelayTime", &EulerAnim::DelayTime);
    f.Add("DoX", &EulerAnim::DoX);
    f.Add("DoY", &EulerAnim::DoY);
    f.Add("DoZ", &EulerAnim::DoZ);
}

void EulerAnim::Play() {
    mIsPlaying = true;
    mStartTime = Time::PhysicsTime();
}

void EulerAnim::OnEnable() {
    if (PlayOnAwake) mStartTime = Time::PhysicsTime();
}

void EulerAnim::Update() {
    const std::optional<float> v = sample(mStartTime, DelayTime);
    if (!v) return;
    Node& node = GetNode();
    node.SetLocalEulerAngles(pick(node.LocalEulerAngles(), EulerScale * *v, DoX, DoY, DoZ));
}
