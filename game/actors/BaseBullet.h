#pragma once
// A shot: flies straight at constant speed, returns to its template's pool when it touches anything not of
// its own side or when its lifetime (real time) runs out. Shots are made once per pool miss and reused.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"

#include <map>
#include <memory>
#include <vector>

class ObjectTemplate;

class BaseBullet : public Component {
public:
    /// Per bullet template, its waiting shots, first in first out. One per scene, living across level loads.
    class Pool : public SceneService {
    public:
        /// Oldest first. A vector, not a deque: a deque frees and allocates a block as shots cycle through
        /// it, a vector keeps its room, and the queue stays short.
        using Queue = std::vector<Handle<SceneObject>>;

        [[nodiscard]] Queue* Find(const ObjectTemplate* temp);
        Queue& Get(const std::shared_ptr<ObjectTemplate>& temp);
        /// Shots ever made by CreateBullet in this scene.
        [[nodiscard]] int Created() const noexcept { return mCreated; }

    private:
        friend class BaseBullet;
        std::map<const ObjectTemplate*, std::pair<std::shared_ptr<ObjectTemplate>, Queue>> mQueues;
        int mCreated = 0;
    };

    /// The physics layer of shot colliders; shots never touch each other (the game manager sets this up).
    static constexpr int kLayer = 8;

    float MoveSpeed = 10.0f; // units per second
    Vec3 MoveDir;
    bool FromEnemy = false;
    float HideTime = 10.0f; // lifetime, seconds of real time
    float StartTime = 0;    // real time when fired

    /// The current scene's pools.
    [[nodiscard]] static Pool& BulletPool();
    /// Fires one shot of `temp` from `startPos` along `dir`, reusing a waiting shot of that template.
    static void CreateBullet(const std::shared_ptr<ObjectTemplate>& temp, const Vec3& startPos,
                             const Vec3& dir, bool fromEnemy);
    /// Deactivates the shot and queues it for reuse. A shot that is not in flight (already returned for this
    /// contact, or never fired) is left alone, so no shot enters its queue twice.
    static void ReturnBullet(BaseBullet& bullet);

    virtual void Run() { mIsRunning = true; }
    [[nodiscard]] bool IsRunning() const noexcept { return mIsRunning; }

    void Start() override {}
    void Update() override;
    void OnTriggerBegin(Node& other) override;

    static void Reflect(Fields& f);

private:
    bool mIsRunning = false;
    std::shared_ptr<ObjectTemplate> mTemp;
};
