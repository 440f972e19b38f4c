#include "engine/physics/Collider.h"

#include "engine/core/Fields.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

GAME_REGISTER_COMPONENT(SphereCollider);
GAME_REGISTER_COMPONENT(BoxCollider);
GAME_REGISTER_COMPONENT(CapsuleCollider);
GAME_REGISTER_COMPONENT(MeshCollider);

Collider::~Collider() {
    // Objects torn down without callbacks still take their bodies along.
    if (mPhysics) mPhysics->remove(*this);
}

bool Collider::IsStatic() const {
    return GetSceneObject().GetComponentInParent<Rigidbody>() == nullptr;
}

void Collider::Reflect(Fields& f) {
    Component::Reflect(f);
    f.Add("IsTrigger", &Collider::IsTrigger);
    f.Add("Center", &Collider::Center);
    f.Add("Layer", &Collider::Layer);
}

void Collider::OnEnable() {
    if (!mPhysics) mPhysics = &GetScene().Service<Physics>();
    mPhysics->enable(*this);
}

void Collider::OnDisable() {
    if (mPhysics) mPhysics->disable(*this);
}

void Collider::OnDestroy() {
    if (mPhysics) mPhysics->remove(*this);
}

void SphereCollider::Reflect(Fields& f) {
    Collider::Reflect(f);
    f.Add("Radius", &SphereCollider::Radius);
}

void BoxCollider::Reflect(Fields& f) {
    Collider::Reflect(f);
    f.Add("Size", &BoxCollider::Size);
}

void CapsuleCollider::Reflect(Fields& f) {
    Collider::Reflect(f);
    f.Add("Radius", &CapsuleCollider::Radius);
    f.Add("Height", &CapsuleCollider::Height);
}

void MeshCollider::Reflect(Fields& f) {
    Collider::Reflect(f);
    f.Add("SharedMesh", &MeshCollider::SharedMesh);
}
