/*
 * Overwrites only the height; x and z keep their current values.
 */
#include "game/actors/PosReset.h"

#include "engine/core/Fields.h"

void PosReset::Update() {
    Vec3 p = GetNode().Position();
    p.y = kHeight;
    GetNode().SetPosition(p);
}
