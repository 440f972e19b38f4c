#include "bench/crowd/BulletPool.h"

#include "bench/crowd/Bullet.h"
#include "bench/crowd/CrowdRules.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <cassert>

namespace crowd {
namespace {
// each slot has its own far spot, so parked bullets touch nothing
Vec3 parkingSpot(int slot) {
    return {10000.0f + 4.0f * static_cast<float>(slot), 0.0f, -10000.0f};
}
} // namespace

void BulletPool::Update() {
    for (size_t s = 0; s < mSlots.size(); ++s) {
        Bullet& bullet = *mSlots[s];
        if (!bullet.Active) {
            continue;
        }
        if (++bullet.Age >= BulletLifetime) {
            Release(static_cast<int>(s));
        } else {
            Node& node = bullet.GetNode();
            node.SetPosition(node.Position() + bullet.Step);
        }
    }
}

void BulletPool::Fire(const Vec3& from, const Vec3& dir) {
    int slot = 0;
    if (mFree.empty()) {
        slot = createSlot();
    } else {
        slot = mFree.back();
        mFree.pop_back();
    }
    Bullet& bullet = *mSlots[static_cast<size_t>(slot)];
    bullet.GetNode().SetPosition(from);
    bullet.Step = BulletStep(dir);
    bullet.Age = 0;
    bullet.Active = true;
    ++bullet.Shot;
    ++mActive;
}

void BulletPool::Release(int slot) {
    Bullet& bullet = SlotAt(slot);
    assert(bullet.Active && "released a bullet that was not in flight");
    bullet.Active = false;
    bullet.GetNode().SetPosition(parkingSpot(slot));
    --mActive;
    mReleased.push_back(slot);
}

void BulletPool::EndFrame() {
    mFree.insert(mFree.end(), mReleased.begin(), mReleased.end());
    mReleased.clear();
}

Bullet& BulletPool::SlotAt(int slot) const {
    return *mSlots.at(static_cast<size_t>(slot));
}

int BulletPool::createSlot() {
    const int slot = static_cast<int>(mSlots.size());
    Scene& scene = GetScene();
    // the batch holds the collider back until its fields are set, so its body is made once
    Scene::Batch batch(scene);
    SceneObject& object = scene.CreateObject("Bullet");
    object.GetNode().SetPosition(parkingSpot(slot));
    object.AddComponent<Rigidbody>().IsKinematic = true;
    auto& collider = object.AddComponent<SphereCollider>();
    collider.Radius = BulletRadius;
    collider.IsTrigger = true;
    collider.Layer = Bullet::kLayer;
    mSlots.emplace_back(object.AddComponent<Bullet>(slot, mBattle));
    // the free lists never hold more than every slot, so they grow only with the pool
    if (mFree.capacity() < mSlots.capacity()) {
        mFree.reserve(mSlots.capacity());
        mReleased.reserve(mSlots.capacity());
    }
    return slot;
}

} // namespace crowd
