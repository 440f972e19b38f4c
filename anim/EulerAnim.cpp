#include "anim/EulerAnim.h"

GAME_REGISTER_COMPONENT(EulerAnim);

void EulerAnim::Reflect(Fields& f) {
    BaseAnim::Reflect(f);
    f.Add("EulerScale", &EulerAnim::EulerScale);
    reflectAxes(f);
}

void EulerAnim::Update() {
    if (const std::optional<Vec3> angles = animate(GetNode().LocalEulerAngles(), EulerScale))
        GetNode().SetLocalEulerAngles(*angles);
}
