#include "game/actors/BaseBullet.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/actors/BaseEnemy.h"
#include "game/actors/PlayerMove.h"

#include "engine/core/Log.h"

void BaseBullet::Reflect(Fields& f) {
    f.Add("MoveSpeed", &BaseBullet::MoveSpeed);
    f.Add("MoveDir", &BaseBullet::MoveDir);
    f.Add("FromEnemy", &BaseBullet::FromEnemy);
    f.Add("HideTime", &BaseBullet::HideTime);
    f.Add("StartTime", &BaseBullet::StartTime);
}

BaseBullet::Pool::Queue* BaseBullet::Pool::Find(const ObjectTemplate* temp) {
    auto it = mQueues.find(temp);
    return it == mQueues.end() ? nullptr : &it->second.second;
}

BaseBullet::Pool::Queue& BaseBullet::Pool::Get(const std::shared_ptr<ObjectTemplate>& temp) {
    auto& entry = mQueues[temp.get()];
    if (!entry.first) entry.first = temp; // keeps the template alive as long as its queue
    return entry.second;
}

BaseBullet::Pool& BaseBullet::BulletPool() {
    return Scene::Current().Service<Pool>();
}

void BaseBullet::CreateBullet(const std::shared_ptr<ObjectTemplate>& temp, const Vec3& startPos,
                              const Vec3& dir, bool fromEnemy) {
    if (!temp) return; // callers report their unset template once
    Pool& pool = BulletPool();
    Pool::Queue& queue = pool.Get(temp);
    SceneObject* shot = nullptr;
    while (!queue.empty() && !shot) {
        shot = queue.front().Get(); // a queued shot destroyed from outside is skipped
        queue.erase(queue.begin());
    }
    if (!shot) {
        shot = &temp->Instantiate(Scene::Current());
        shot->SetKeepAcrossLoads();
        ++pool.mCreated;
        // Room for every shot made so far to come back, so that a return allocates nothing.
        queue.reserve(pool.mCreated);
    }
    BaseBullet* bullet = shot->GetComponent<BaseBullet>();
    if (!bullet) {
        Log::Error("BaseBullet: bullet template '" + temp->Path() + "' has no BaseBullet on its root object");
        Scene::Current().Destroy(*shot);
        return;
    }
    shot->SetActive(true);
    if (auto* body = shot->GetComponent<Rigidbody>()) body->UseGravity = false;
    Node& node = shot->GetNode();
    node.SetForward(dir);
    bullet->mTemp = temp;
    bullet->StartTime = Time::RealTime();
    node.SetPosition(startPos);
    bullet->MoveDir = dir;
    bullet->FromEnemy = fromEnemy;
    bullet->Run();
}

void BaseBullet::ReturnBullet(BaseBullet& bullet) {
    // A squad shot that hits an actor is returned by its own side rule and by the actor, for one contact.
    if (!bullet.mIsRunning || !bullet.mTemp) return;
    bullet.mIsRunning = false;
    bullet.GetSceneObject().SetActive(false);
    BulletPool().Get(bullet.mTemp).push_back(Handle<SceneObject>(bullet.GetSceneObject()));
}

void BaseBullet::Update() {
    if (!mIsRunning) return;
    Node& node = GetNode();
    node.SetPosition(node.Position() + MoveDir * (Time::DeltaTime() * MoveSpeed));
    if (Time::RealTime() - StartTime >= HideTime) ReturnBullet(*this);
}

void BaseBullet::OnTriggerBegin(Node& other) {
    if (!FromEnemy) {
        if (!other.GetComponent<PlayerMove>()) ReturnBullet(*this);
    } else {
        if (!other.GetComponent<BaseEnemy>()) ReturnBullet(*this);
    }
}
