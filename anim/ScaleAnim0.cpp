/*
 * Sets the ticked axes to curve value times ScaleScale, replacing the old scale instead of
 * multiplying it.
 */
#include "anim/ScaleAnim0.h"

void ScaleAnim0::Reflect(Fields& f) {
    BaseAnim::Reflect(f);
    f.Add("ScaleScale", &ScaleAnim0::ScaleScale);
    reflectAxes(f);
}

void ScaleAnim0::Update() {
    if (const std::optional<Vec3> scale = animate(GetNode().LocalScale(), ScaleScale))
        GetNode().SetLocalScale(*scale);
}
