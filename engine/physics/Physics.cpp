/*
 * Mirrors colliders into bodies of a PhysicsWorld and routes the world's contacts and ray hits
 * back to scene objects. Each body carries its collider's handle as user data, and a result whose
 * handle no longer resolves is dropped. The collider list and each collider's mListIndex refer to
 * each other and must change together. The mApplied fields and mSyncedVersion hold what the body
 * was last given, so a sync passes on only differences. A fixed step syncs first, then steps the
 * world, then delivers callbacks.
 */
#include "engine/physics/Physics.h"

#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

#include <string>

namespace {

// Index in the high 32 bits, generation in the low 32: index 5, generation 2 becomes
// 0x0000000500000002. colliderOf must split it the same way.
uint64_t userDataOf(Collider& collider) {
    const Handle<Collider> h(collider);
    return (uint64_t(h.RawIndex()) << 32) | h.RawGeneration();
}

Collider* colliderOf(uint64_t userData) {
    // Only colliders' handles are stored as user data.
    return static_cast<Collider*>(Object::Resolve(uint32_t(userData >> 32), uint32_t(userData)));
}

Pose poseOf(const Node& node) {
    Pose p;
    p.Position = node.Position();
    p.Rotation = node.Rotation();
    p.Scale = node.LossyScale();
    return p;
}

// Floats are compared exactly and meshes by pointer, so a change inside the same mesh object does
// not count as a new shape.
bool sameShape(const ShapeDesc& a, const ShapeDesc& b) {
    return a.Type == b.Type && a.Radius == b.Radius && a.HalfExtents == b.HalfExtents &&
           a.Height == b.Height && a.Mesh == b.Mesh && a.Center == b.Center;
}

// Only reports: the shape still goes to the world. A mesh shape without a mesh passes silently.
void checkShape(const Collider& collider, const ShapeDesc& shape) {
    if (shape.Type != ShapeType::Mesh || !shape.Mesh) return;
    const std::string problem = shape.Mesh->Validate();
    if (!problem.empty()) ReportContentError(collider, "SharedMesh: " + problem + "; it touches nothing");
}

// Only reports; groupOf and maskOf are what substitute layer 0.
void checkLayer(const Collider& collider) {
    if (collider.Layer < 0 || collider.Layer >= Physics::kLayerCount)
        ReportContentError(collider, "Layer", std::to_string(collider.Layer) + " is outside 0..31; using 0");
}

} // namespace

Physics::Physics(Scene& scene) : mScene(scene) {
    mLayerMasks.fill(kAllLayers);
}

// Colliders may outlive this object, so their links to it are cleared. The bodies need no separate
// destruction because mWorld goes down with its owner.
Physics::~Physics() {
    for (Collider* c : mColliders) {
        c->mPhysics = nullptr;
        c->mBody = {};
        c->mListIndex = SIZE_MAX;
    }
}

Physics& Physics::Get() {
    return Scene::Current().Service<Physics>();
}

std::optional<RaycastHit> Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                           uint32_t layerMask, bool hitTriggers) {
    return Get().CastRay(origin, direction, maxDistance, layerMask, hitTriggers);
}

std::optional<RaycastHit> Physics::CastRay(const Vec3& origin, const Vec3& direction, float maxDistance,
                                           uint32_t layerMask, bool hitTriggers) {
    RayQuery query;
    query.Origin = origin;
    query.Direction = direction;
    query.MaxDistance = maxDistance;
    query.Mask = layerMask;
    query.HitTriggers = hitTriggers;
    const std::optional<RayHit> hit = mWorld.Raycast(query);
    if (!hit) return std::nullopt;
    Collider* collider = colliderOf(hit->UserData);
    // An unresolved nearest hit counts as a miss; nothing farther along the ray is tried.
    if (!collider) return std::nullopt;
    RaycastHit out;
    out.HitNode = Handle<Node>(collider->GetNode());
    out.HitCollider = Handle<Collider>(collider);
    out.Point = hit->Point;
    out.Normal = hit->Normal;
    out.TextureCoord = hit->TexCoord;
    out.Distance = hit->Distance;
    return out;
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) {
        Log::Error("Physics: IgnoreLayerCollision(" + std::to_string(layerA) + ", " + std::to_string(layerB) +
                   "): layers are 0..31");
        return;
    }
    // Both masks change because a pair needs acceptance from both sides. Ignoring layers 2 and 5
    // clears bit 5 in mask 2 and bit 2 in mask 5; with equal layers the same bit is set twice,
    // harmlessly.
    auto set = [ignore](uint32_t& mask, int layer) {
        mask = ignore ? (mask & ~(1u << layer)) : (mask | (1u << layer));
    };
    set(mLayerMasks[layerA], layerB);
    set(mLayerMasks[layerB], layerA);
    // Bodies hold their own copy of the mask, so it has to be passed on again. mAppliedLayer is
    // the layer the body has now; a Layer edited since then is left to sync.
    for (Collider* c : mColliders) {
        if (c->mAppliedLayer == layerA || c->mAppliedLayer == layerB)
            mWorld.SetFilter(c->mBody, groupOf(c->mAppliedLayer), maskOf(c->mAppliedLayer));
    }
}

// Reading one mask is enough since IgnoreLayerCollision keeps the two in step. Layers out of range
// count as not ignored.
bool Physics::IsLayerCollisionIgnored(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) return false;
    return (mLayerMasks[layerA] & (1u << layerB)) == 0;
}

// Disabled bodies are skipped here and catch up in enable.
void Physics::SyncTransforms() {
    for (Collider* c : mColliders) {
        if (mWorld.IsEnabled(c->mBody)) sync(*c);
    }
}

void Physics::FixedStep() {
    SyncTransforms();
    // The world's list stays valid through the callbacks: only Step() rewrites it.
    for (const ContactBegin& pair : mWorld.Step()) {
        Collider* a = colliderOf(pair.UserDataA);
        Collider* b = colliderOf(pair.UserDataB);
        // Either side can be gone by now, destroyed by a callback for an earlier pair.
        if (!a || !b || &a->GetSceneObject() == &b->GetSceneObject()) continue;
        if (!a->IsActiveAndEnabled() || !b->IsActiveAndEnabled()) continue; // left earlier in this step
        // All four handles are taken before the first delivery, whose callbacks may destroy a or
        // b; neither pointer may be used after that.
        const Handle<SceneObject> objectA(a->GetSceneObject());
        const Handle<SceneObject> objectB(b->GetSceneObject());
        const Handle<Node> nodeA(a->GetNode());
        const Handle<Node> nodeB(b->GetNode());
        deliver(objectA, nodeB, pair.IsTrigger);
        deliver(objectB, nodeA, pair.IsTrigger);
    }
}

void Physics::deliver(const Handle<SceneObject>& object, const Handle<Node>& other, bool trigger) {
    // Index loop, handles re-checked: a callback may add components or destroy either side.
    for (size_t i = 0;; ++i) {
        SceneObject* o = object.Get();
        Node* n = other.Get();
        // The loop's only exit. The component count is read anew each turn because the callbacks
        // can change it.
        if (!o || !n || !o->ActiveInHierarchy() || i >= o->Components().size()) return;
        Component& c = *o->Components()[i];
        if (trigger)
            mScene.Guard(c, "OnTriggerBegin", [&] { c.OnTriggerBegin(*n); });
        else
            mScene.Guard(c, "OnCollisionBegin", [&] { c.OnCollisionBegin(*n); });
    }
}

// SIZE_MAX marks a collider without a body. The first enable creates one already enabled; later
// ones sync first, so the body does not re-enter the world at a stale placement.
void Physics::enable(Collider& collider) {
    if (collider.mListIndex == SIZE_MAX) {
        collider.mListIndex = mColliders.size();
        mColliders.push_back(&collider);
        createBody(collider, true);
        return;
    }
    sync(collider);
    mWorld.SetEnabled(collider.mBody, true);
}

// The body and its list place are kept, which lets a later enable reuse them.
void Physics::disable(Collider& collider) {
    if (collider.mListIndex != SIZE_MAX) mWorld.SetEnabled(collider.mBody, false);
}

void Physics::remove(Collider& collider) {
    if (collider.mListIndex != SIZE_MAX) {
        mWorld.DestroyBody(collider.mBody);
        // Fills the gap with the last entry, so removal takes constant time but changes list
        // order: removing A from A, B, C leaves C, B. If the collider is itself last, it is
        // assigned its own index here, so the reset to SIZE_MAX must come after.
        Collider* last = mColliders.back();
        mColliders[collider.mListIndex] = last;
        last->mListIndex = collider.mListIndex;
        mColliders.pop_back();
    }
    collider.mListIndex = SIZE_MAX;
    collider.mBody = {};
    collider.mPhysics = nullptr;
}

// Leaves the collider list alone, so refreshStatic can use it to replace a body in place.
void Physics::createBody(Collider& collider, bool enabled) {
    checkLayer(collider);
    BodyDesc desc;
    desc.Shape = collider.MakeShape();
    checkShape(collider, desc.Shape);
    desc.Placement = poseOf(collider.GetNode());
    desc.IsTrigger = collider.IsTrigger;
    desc.IsStatic = collider.IsStatic();
    desc.Enabled = enabled;
    desc.Group = groupOf(collider.Layer);
    desc.Mask = maskOf(collider.Layer);
    desc.UserData = userDataOf(collider);
    collider.mBody = mWorld.CreateBody(desc);
    // From here on, records what the body was given; without it the next sync would pass
    // everything on again.
    collider.mSyncedVersion = collider.GetNode().PlacementVersion();
    collider.mAppliedShape = desc.Shape;
    collider.mAppliedTrigger = desc.IsTrigger;
    // The raw value is stored, even out of range, so a bad layer is reported once rather than at
    // every sync.
    collider.mAppliedLayer = collider.Layer;
    collider.mAppliedStatic = desc.IsStatic;
}

// Static state is not compared here; refreshStatic handles it.
void Physics::sync(Collider& collider) {
    const Node& node = collider.GetNode();
    if (node.PlacementVersion() != collider.mSyncedVersion) {
        collider.mSyncedVersion = node.PlacementVersion();
        mWorld.SetPose(collider.mBody, poseOf(node));
    }
    ShapeDesc shape = collider.MakeShape();
    if (!sameShape(shape, collider.mAppliedShape)) {
        checkShape(collider, shape);
        mWorld.SetShape(collider.mBody, shape);
        // The move comes last because checkShape and SetShape still read the shape.
        collider.mAppliedShape = std::move(shape);
    }
    if (collider.IsTrigger != collider.mAppliedTrigger) {
        collider.mAppliedTrigger = collider.IsTrigger;
        mWorld.SetTrigger(collider.mBody, collider.IsTrigger);
    }
    if (collider.Layer != collider.mAppliedLayer) {
        checkLayer(collider);
        collider.mAppliedLayer = collider.Layer;
        mWorld.SetFilter(collider.mBody, groupOf(collider.Layer), maskOf(collider.Layer));
    }
}

void Physics::refreshStatic(SceneObject& object) {
    std::vector<Collider*> below;
    object.GetComponentsInChildren<Collider>(below, true);
    for (Collider* c : below) {
        if (c->mPhysics != this || c->mListIndex == SIZE_MAX || c->IsStatic() == c->mAppliedStatic) continue;
        // The broadphase keeps static and moving bodies apart: the body is made anew.
        const bool enabled = mWorld.IsEnabled(c->mBody);
        // The enabled state is read before this call, as the old id is invalid afterwards. The new
        // body has a later serial: it sorts after older bodies in contact order, and pairs still
        // touching begin again.
        mWorld.DestroyBody(c->mBody);
        createBody(*c, enabled);
    }
}

// Layer 3 gives 8. The range test comes before the shift, which is undefined for negative counts
// or counts of 32 and up.
uint32_t Physics::groupOf(int layer) const {
    return layer >= 0 && layer < kLayerCount ? 1u << layer : 1u;
}

// Falls back to layer 0 exactly as groupOf does, so a body's group and mask describe the same
// layer.
uint32_t Physics::maskOf(int layer) const {
    return mLayerMasks[layer >= 0 && layer < kLayerCount ? layer : 0];
}
