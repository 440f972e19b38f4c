/*
 * Exposes the camera's direction, marked non-zero, and speed as data.
 */
#include "game/actors/CameraMove.h"

void CameraMove::Reflect(Fields& f) {
    f.Add("Dir", &CameraMove::Dir).NonZero();
    f.Add("Speed", &CameraMove::Speed);
}
