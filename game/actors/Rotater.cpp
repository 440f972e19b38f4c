/*
 * Scales the turn by frame time: 0.1 seconds adds 36 degrees.
 */
#include "game/actors/Rotater.h"

#include "engine/core/Fields.h"
#include "engine/core/Time.h"

void Rotater::Update() {
    GetNode().Rotate(Vec3::Forward(), 360.0f * Time::DeltaTime());
}
