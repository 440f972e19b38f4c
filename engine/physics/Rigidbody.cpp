/*
 * Exposes the two flags by name and, on creation, has the scene's Physics, if present, refresh the
 * object's static state.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Fields.h"
#include "engine/physics/Physics.h"

void Rigidbody::Reflect(Fields& f) {
    Component::Reflect(f);
    f.Add("UseGravity", &Rigidbody::UseGravity);
    f.Add("IsKinematic", &Rigidbody::IsKinematic);
}

void Rigidbody::OnCreate() {
    if (Physics* physics = GetScene().FindService<Physics>()) physics->refreshStatic(GetSceneObject());
}
