#pragma once
// Behaviour attached to a scene object; the engine calls its lifecycle operations.
//
// Lifecycle order, for each object in tree order (node first, depth first) and each component in the order
// it was added:
//   OnCreate   once, when the object is first active in the hierarchy (at once, or at its first activation);
//              components built by an instantiation get it after the whole tree is built and filled
//   OnEnable   after OnCreate, and whenever the component becomes enabled on an active object
//   Start      once, before the component's first Update (at the start of the next frame's update phase)
//   Update     every frame while enabled on an active object, in creation order; only for components that
//              override it
//   OnDisable  when disabled, deactivated, or destroyed while enabled
//   OnDestroy  at the end of the frame in which the object was destroyed, if OnCreate had run
// An exception escaping any of them is caught by the scene, logged with the component and object, and the
// frame goes on with the next callback.

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

#include <cstdint>
#include <string>
#include <type_traits>

class Scene;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    [[nodiscard]] SceneObject& GetSceneObject() const noexcept { return *mOwner; }
    [[nodiscard]] Node& GetNode() const noexcept { return mOwner->GetNode(); }
    [[nodiscard]] Scene& GetScene() const noexcept { return mOwner->GetScene(); }
    /// The registered type name ("PlayerMove"), or the C++ type name when unregistered.
    [[nodiscard]] std::string TypeName() const;
    /// Its registered type as found when it was attached; null when its class was not registered then.
    [[nodiscard]] const class ComponentType* RegisteredType() const noexcept { return mType; }
    /// Registers the designer fields; classes with fields declare their own and call their base's first.
    static void Reflect(class Fields&) {}

    // Enabled flag (behaviours)
    [[nodiscard]] bool Enabled() const noexcept { return mEnabled; }
    void SetEnabled(bool enabled);
    [[nodiscard]] bool IsActiveAndEnabled() const noexcept { return mEnabled && mOwner->ActiveInHierarchy(); }

    // Routines: run by the engine across frames; they end when this component's object is destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Lifecycle, called by the engine
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// Physics: a trigger contact began with `other` (either collider is a trigger).
    virtual void OnTriggerBegin(Node& other) { (void)other; }
    /// Physics: a collision began with `other`.
    virtual void OnCollisionBegin(Node& other) { (void)other; }

private:
    friend class Scene;
    friend class SceneObject;
    SceneObject* mOwner = nullptr;
    const class ComponentType* mType = nullptr;
    bool mEnabled = true;
    bool mWantsUpdate = false;
    bool mCreated = false;       // OnCreate ran
    bool mEnabledCalled = false; // OnEnable ran without a matching OnDisable
    bool mStarted = false;
    bool mStartQueued = false;
    size_t mUpdateIndex = SIZE_MAX; // place in the scene's update list
};

/// True when T overrides Component::Update, so the scene visits it every frame.
template <class T>
inline constexpr bool OverridesUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;

template <class T, class... Args> T& SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    component->mWantsUpdate = OverridesUpdate<T>;
    return static_cast<T&>(Attach(std::move(component)));
}
