/*
 * Sets the ticked angles to curve value times EulerScale: 0.5 at the default 180 gives 90 degrees.
 */
#include "anim/EulerAnim.h"

void EulerAnim::Reflect(Fields& f) {
    BaseAnim::Reflect(f);
    f.Add("EulerScale", &EulerAnim::EulerScale);
    reflectAxes(f);
}

void EulerAnim::Update() {
    if (const std::optional<Vec3> angles = animate(GetNode().LocalEulerAngles(), EulerScale))
        GetNode().SetLocalEulerAngles(*angles);
}
