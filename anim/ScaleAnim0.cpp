#include "anim/ScaleAnim0.h"

#include "engine/core/Time.h"

GAME_REGISTER_COMPONENT(ScaleAnim0);

void ScaleAnim0::Reflect(Fields& f) {
    BaseAnim::Reflect(f);
    f.Add("ScaleScale", &ScaleAnim0::ScaleScale);
    f.Add("DelayTime", &ScaleAnim0::DelayTime);
    f.Add("DoX", &ScaleAnim0::DoX);
    f.Add("DoY", &ScaleAnim0::DoY);
    f.Add("DoZ", &ScaleAnim0::DoZ);
}

void ScaleAnim0::Play() {
    BaseAnim::Play();
    mStartTime = Time::PhysicsTime();
}

void ScaleAnim0::OnEnable() {
    if (PlayOnAwake) mStartTime = Time::PhysicsTime();
}

void ScaleAnim0::Update() {
    const std::optional<float> v = sample(mStartTime, DelayTime);
    if (!v) return;
    Node& node = GetNode();
    node.SetLocalScale(pick(node.LocalScale(), ScaleScale * *v, DoX, DoY, DoZ));
}
