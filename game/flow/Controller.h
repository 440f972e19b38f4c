#pragma once
// The squad controller of one level: waits for the first touch, runs the squad and the camera forward,
// shifts the squad sideways with the pointer within bounds, stops at the boss point and runs the boss stage,
// and opens the fail or finish window. It owns the squad list that enemies and bosses watch.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

#include <memory>
#include <vector>

class BaseBoss;
class ObjectTemplate;

class Controller : public Component {
public:
    static constexpr float kSideFactor = 0.015f; // world units per pixel of pointer movement, 540 pixels wide
    static constexpr float kReferenceWidth = 540.0f;
    static constexpr float kLeftBound = -5.6f;
    static constexpr float kRightBound = 7.5f;
    static constexpr float kMaxSpeed = 100.0f; // units per second; faster runs past what it should meet
    static constexpr float kEffectHeight = 1.988f;

    /// The controller of the level being played; each new level's replaces the previous one.
    static Handle<Controller> Instance;

    std::shared_ptr<ObjectTemplate> BloodEffect;  // particle emitters and a child "Object" with a renderer
    std::shared_ptr<ObjectTemplate> BloodEffect1; // particle emitters
    Handle<Node> Cam;
    std::vector<Handle<Node>> Players; // the squad, in order of joining
    Handle<Node> BossPoint;
    Handle<Node> BossGroup;
    Vec3 Dir = Vec3::Forward();
    float Speed = 0; // units per second

    /// World units of sideways shift per pixel of pointer movement on a screen `screenWidth` pixels wide: a
    /// swipe across the same part of any screen steers as far.
    [[nodiscard]] static float SideFactor(float screenWidth) noexcept {
        return screenWidth > 0 ? kSideFactor * (kReferenceWidth / screenWidth) : kSideFactor;
    }

    // Squad
    void AddPlayer(Node& trans);
    void DeletePlayer(Node& trans);
    /// Both death effects at (pos.x, kEffectHeight, pos.z), tinted `col`.
    void ShowDeadEffect(const Vec3& pos, const Rgba& col);

    // Boss stage
    void ShowBoss();
    void WaitBoss();
    void AttackBoss();
    void BossDead();

    [[nodiscard]] bool IsMoving() const noexcept { return mMoving; }
    [[nodiscard]] bool InBossStage() const noexcept { return mBossStage; }
    /// Stopped on a content error before its run: the level cannot be played.
    [[nodiscard]] bool HasStopped() const noexcept { return mStopped; }

    // Lifecycle
    void OnCreate() override;
    void Start() override;
    void Update() override { move(); }

    static void Reflect(Fields& f);

private:
    void move();
    void checkRun();
    void stop();
    void setAnimations(int value);
    /// Opens the window unless it is open; false (after reporting it) when its template cannot be opened.
    bool openWindow(const char* name, const char* outcome = "");
    void spawnEffect(const std::shared_ptr<ObjectTemplate>& effect, const char* field, const Vec3& at,
                     const Rgba& col, bool tintObject);

    std::vector<BaseBoss*> mBosses; // scratch of ShowBoss, sized at Start
    bool mMoving = false;
    Vec3 mLastMousePos;
    bool mBossStage = false;
    bool mStopped = false;
};
