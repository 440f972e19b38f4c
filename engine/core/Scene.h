#pragma once
// The scene: owns every scene object, runs the frame, and holds the engine services of one world.
//
// A frame (Frame(seconds)) runs the steps of kFrameOrder (FrameOrder.h), in that order:
//   1. systems' BeginFrame (input)
//   2. the fixed physics steps due this frame (systems' FixedStep, physics time advances)
//   3. Start of components that have not started, then Update of every active, enabled component that
//      overrides it, in creation order; then routines whose wait has elapsed
//   4. systems' LateUpdate (animators, particles), then UIUpdate (layout, pointer events)
//   5. systems' Render
//   6. routines waiting for the end of the frame; systems' EndFrame; deferred destroys
// Within a step, systems run by their SystemRank, not in the order their services were made.
// Objects created during a walk are visited from the next frame on; destroys are deferred to step 6.

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/FrameOrder.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

/// An engine service owned by a scene (physics world, input, a framework singleton...).
/// Pixels at each edge of the screen that a phone's notch, rounded corners or system bars may cover.
struct ScreenInsets {
    float Left = 0;
    float Right = 0;
    float Bottom = 0;
    float Top = 0;
    friend bool operator==(const ScreenInsets&, const ScreenInsets&) = default;
};

class SceneService {
public:
    virtual ~SceneService() = default;
};

/// A service that takes part in the frame.
class SceneSystem : public SceneService {
public:
    /// Where the system runs within each step of the frame (FrameOrder.h).
    [[nodiscard]] virtual SystemRank Rank() const noexcept = 0;
    virtual void BeginFrame() {}
    virtual void FixedStep() {}
    virtual void LateUpdate() {}
    virtual void UIUpdate() {}
    virtual void Render() {}
    virtual void EndFrame() {}
};

class Scene {
public:
    explicit Scene(uint32_t seed = 1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The scene that the engine's static shortcuts (Time, Input, singletons) reach. The newest scene is
    /// current until it is destroyed or another is made current.
    [[nodiscard]] static Scene& Current();
    [[nodiscard]] static Scene* CurrentOrNull() noexcept;
    void MakeCurrent() noexcept;

    // Objects
    SceneObject& CreateObject(std::string name, Node* parent = nullptr);
    SceneObject& CreateUIObject(std::string name, Node* parent = nullptr);
    /// Deep copy of `original` under `parent` (null: scene root), keeping its local placement. References
    /// inside the copied tree point into the copy; creation callbacks run after every field is copied.
    SceneObject& Instantiate(SceneObject& original, Node* parent = nullptr);
    /// Deferred to the end of the frame; takes the children along.
    void Destroy(SceneObject& object);
    /// At once; for loaders undoing a half-built tree and for tests.
    void DestroyImmediate(SceneObject& object);
    /// Destroys every root object not kept across loads (deferred).
    void UnloadAll();
    [[nodiscard]] const std::vector<Node*>& Roots() const noexcept { return mRoots; }
    /// A root object by name, or a path "Root/Child/Leaf".
    [[nodiscard]] SceneObject* Find(std::string_view path) const;
    [[nodiscard]] size_t ObjectCount() const noexcept { return mObjects.size(); }
    /// Objects created since the scene was made, copies included; it never goes down.
    [[nodiscard]] uint64_t ObjectsCreated() const noexcept { return mObjectsCreated; }

    /// While a batch lives, new objects and components wait for their creation callbacks; they run in
    /// creation order when the outermost batch ends. Instantiation and template loading build inside one.
    class Batch {
    public:
        explicit Batch(Scene& scene);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Scene& mScene;
    };

    // Frame
    void Frame(float seconds);
    [[nodiscard]] Clock& GetClock() noexcept { return mClock; }
    [[nodiscard]] Random& GetRandom() noexcept { return mRandom; }
    /// Screen size in pixels (headless: 540 x 960).
    [[nodiscard]] Vec2 ScreenSize() const noexcept { return mScreenSize; }
    void SetScreenSize(Vec2 size) noexcept { mScreenSize = size; }
    /// While a pass lives nothing may move the UI: a UI node's placement, checked once in it, is trusted
    /// until it ends, so reading every graphic's rectangle checks each ancestor once (the canvas and the
    /// pointer's hit test read in one).
    class UIReadPass {
    public:
        explicit UIReadPass(Scene& scene) : mScene(scene), mOuter(scene.mUIReadPass) {
            mScene.mUIReadPass = ++mScene.mUIReadPasses;
        }
        ~UIReadPass() { mScene.mUIReadPass = mOuter; }
        UIReadPass(const UIReadPass&) = delete;
        UIReadPass& operator=(const UIReadPass&) = delete;

    private:
        Scene& mScene;
        uint64_t mOuter;
    };
    /// The open read pass's number; 0 outside one.
    [[nodiscard]] uint64_t CurrentUIReadPass() const noexcept { return mUIReadPass; }
    /// Grows whenever a node's children change: one added, removed or moved among its siblings, made active
    /// or inactive, or marked for destroying. What was placed under an unchanged version still has its rows.
    [[nodiscard]] uint64_t HierarchyVersion() const noexcept { return mHierarchyVersion; }
    /// A number no UI placement of this scene had before (UINode's cache tells its children by it).
    [[nodiscard]] uint64_t NewUIPlacementSerial() noexcept { return ++mUIPlacementSerials; }
    /// The part of the screen's edges that the UI keeps clear of (none headless).
    [[nodiscard]] ScreenInsets SafeInsets() const noexcept { return mSafeInsets; }
    void SetSafeInsets(ScreenInsets insets) noexcept { mSafeInsets = insets; }

    // Services: one of each type, made on first use (with a Scene& constructor when it has one)
    template <class T> T& Service();
    template <class T> [[nodiscard]] T* FindService() const;

    // Routines
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutines(const Component& owner);

    /// Runs a component callback; an exception is logged with the component and object, then swallowed.
    /// The same error again from the same component is counted, not logged: the count is logged when the
    /// component goes or at ReportRepeatedErrors().
    template <class F> void Guard(Component& component, const char* callback, F&& f);
    /// Logs how often each error caught more than once was thrown, and starts counting afresh.
    void ReportRepeatedErrors();

private:
    friend class SceneObject;
    friend class Node;
    friend class Component;

    struct RunningRoutine {
        uint32_t Id;
        Handle<Component> Owner;
        Routine Body;
        float ResumeAt = 0;
        bool EndOfFrame = false;
        bool Finished = false;
    };
    struct CaughtError {
        const Component* Source; // forgotten before the component is deleted
        std::string Text;
        uint64_t Count = 1;
    };
    struct CloneScratch;
    struct ServiceEntry {
        std::type_index Type;
        std::unique_ptr<SceneService> Service;
    };

    SceneObject& NewObject(std::string name, Node* parent, bool ui);
    void OnComponentAttached(SceneObject& object, Component& component);
    void RefreshActive(SceneObject& object);
    void Activate(SceneObject& object);
    void Deactivate(SceneObject& object);
    void CreateComponent(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void TrackUpdate(Component& c);
    void EndBatch();
    void RunStarts();
    void RunUpdates();
    void ResumeRoutines(bool endOfFrame);
    void ScheduleRoutine(RunningRoutine& r);
    void FlushDestroys();
    void RunStep(FrameStep step, int fixedSteps);
    void DestroyNow(SceneObject& object, bool callbacks);
    void ReportException(Component& component, const char* callback, const char* what);
    void reportRepeatsOf(const Component* source); // null: every component's
    void AddService(std::type_index type, std::unique_ptr<SceneService> service);
    void hierarchyChanged() noexcept { ++mHierarchyVersion; }
    [[nodiscard]] SceneService* LookupService(std::type_index type) const;

    std::vector<std::unique_ptr<SceneObject>> mObjects;
    std::vector<Node*> mRoots;
    std::vector<Component*> mUpdatables; // creation order; null where destroyed
    bool mUpdatablesHoles = false;
    std::vector<Handle<Component>> mStartQueue;
    std::vector<Handle<Component>> mStartsRunning; // RunStarts' list, kept for its room
    std::vector<Handle<SceneObject>> mDestroyQueue;
    std::vector<Handle<SceneObject>> mBatchObjects;
    std::vector<Handle<Component>> mBatchComponents;
    std::vector<Node*> mRefreshStack;        // RefreshActive's snapshots of children
    std::vector<SceneObject*> mDestroyStack; // the trees DestroyNow is taking down
    std::unique_ptr<CloneScratch> mCloneScratch;
    int mBatchDepth = 0;
    uint64_t mObjectsCreated = 0;
    uint64_t mPlacementStamps = 0; // the latest stamp a node's placement change took (Node)
    uint64_t mUIReadPass = 0, mUIReadPasses = 0, mUIPlacementSerials = 0;
    uint64_t mHierarchyVersion = 0;
    std::vector<RunningRoutine> mRoutines;
    std::vector<CaughtError> mCaught;
    uint32_t mNextRoutineId = 1;
    std::vector<ServiceEntry> mServices;
    std::vector<SceneSystem*> mSystems; // by rank, then in creation order
    static constexpr size_t kNotWalking = static_cast<size_t>(-1);
    size_t mSystemCursor = kNotWalking; // the system whose hook runs
    Clock mClock;
    Random mRandom;
    Vec2 mScreenSize{540.0f, 960.0f};
    ScreenInsets mSafeInsets;
    Scene* mPreviousCurrent = nullptr;
};

// ---- templates ----

template <class T> T& Scene::Service() {
    static_assert(std::is_base_of_v<SceneService, T>, "services derive from SceneService");
    if (SceneService* s = LookupService(typeid(T))) return static_cast<T&>(*s);
    std::unique_ptr<T> made;
    if constexpr (std::is_constructible_v<T, Scene&>)
        made = std::make_unique<T>(*this);
    else
        made = std::make_unique<T>();
    T& ref = *made;
    AddService(typeid(T), std::move(made));
    return ref;
}

template <class T> T* Scene::FindService() const {
    return static_cast<T*>(LookupService(typeid(T)));
}

template <class F> void Scene::Guard(Component& component, const char* callback, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ReportException(component, callback, e.what());
    } catch (...) {
        ReportException(component, callback, "unknown exception");
    }
}
