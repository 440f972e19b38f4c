#include "engine/core/Scene.h"

#include "engine/core/ContentError.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/UINode.h"

#include <fmt/format.h>

#include <algorithm>
#include <cxxabi.h>

namespace {
Scene* gCurrent = nullptr;

/// The copies of an original tree's objects, nodes and components, sorted by original once the tree is made.
class SortedRemap : public RefRemap {
public:
    using Entry = std::pair<Object*, Object*>;
    explicit SortedRemap(std::vector<Entry>& entries) : mEntries(entries) {}
    void Add(Object* original, Object* copy) { mEntries.emplace_back(original, copy); }
    void Sort() { std::sort(mEntries.begin(), mEntries.end()); }
    Object* Map(Object* original) const override {
        const auto it = std::lower_bound(mEntries.begin(), mEntries.end(), Entry{original, nullptr});
        return it != mEntries.end() && it->first == original ? it->second : original;
    }

private:
    std::vector<Entry>& mEntries;
};
} // namespace

// The scene that was current is remembered before this one takes over, so nested scenes unwind:
// with A made first and B second, destroying B makes A current again.
Scene::Scene(uint32_t seed) : mRandom(seed), mPreviousCurrent(gCurrent) {
    gCurrent = this;
    // Room for the destroys of a busy frame (effects fading, figures dying), so that they allocate nothing.
    constexpr size_t destroysAtOnce = 256;
    mDestroyQueue.reserve(destroysAtOnce);
    mDestroyStack.reserve(destroysAtOnce);
}

Scene::~Scene() {
    Scene* const previous = gCurrent;
    gCurrent = this; // services and callbacks of the teardown still reach this scene
    mDestroyQueue.clear();
    // The list is read afresh each turn, because an OnDestroy callback may remove roots or add new
    // ones; the latter are taken down here too.
    while (!mRoots.empty())
        DestroyNow(mRoots.back()->Owner(), true);
    mRoutines.clear();
    reportRepeatsOf(nullptr);
    // These are bare pointers into objects that mServices owns, so they go before their owners do.
    mSystems.clear();
    // A service that asks for another in its constructor is added after it, because Service()
    // calls AddService once construction is over. Going from the back therefore destroys the
    // dependent service before the one it asked for.
    while (!mServices.empty())
        mServices.pop_back(); // newest first
    // If another scene was current when the teardown began, it stays current; the remembered one
    // comes back just when this scene was the current one.
    gCurrent = previous == this ? mPreviousCurrent : previous;
}

Scene& Scene::Current() {
    if (!gCurrent) throw std::logic_error("no current scene: create a Scene first");
    return *gCurrent;
}

Scene* Scene::CurrentOrNull() noexcept {
    return gCurrent;
}

void Scene::MakeCurrent() noexcept {
    gCurrent = this;
}

// ---- objects ----

SceneObject& Scene::NewObject(std::string name, Node* parent, bool ui) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name), ui);
    SceneObject& ref = *object;
    ref.mSceneIndex = mObjects.size();
    mObjects.push_back(std::move(object));
    ++mObjectsCreated;
    Node& node = ref.GetNode();
    if (parent) node.mParent = parent;
    node.appendTo(node.SiblingList());
    ref.mActiveInHierarchy = !parent || parent->Owner().ActiveInHierarchy();
    if (mBatchDepth > 0) {
        ref.mDeferred = true;
        mBatchObjects.push_back(Handle<SceneObject>(ref));
    } else {
        ref.mAwake = ref.mActiveInHierarchy; // no components yet: nothing to call
    }
    return ref;
}

SceneObject& Scene::CreateObject(std::string name, Node* parent) {
    return NewObject(std::move(name), parent, false);
}

SceneObject& Scene::CreateUIObject(std::string name, Node* parent) {
    return NewObject(std::move(name), parent, true);
}

namespace {
/// A component of the original and its copy, whose fields are copied once the whole tree is made.
struct CopiedComponent {
    Component* From;
    Component* To;
    const ComponentType* Type;
};

SceneObject& CloneObject(Scene& scene, SceneObject& original, Node* parent, SortedRemap& remap,
                         std::vector<CopiedComponent>& pairs) {
    const bool ui = original.GetUINode() != nullptr;
    SceneObject& copy =
        ui ? scene.CreateUIObject(original.Name(), parent) : scene.CreateObject(original.Name(), parent);
    remap.Add(&original, &copy);
    remap.Add(&original.GetNode(), &copy.GetNode());
    Node& from = original.GetNode();
    Node& to = copy.GetNode();
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    if (ui) {
        const UINode& a = *original.GetUINode();
        UINode& b = *copy.GetUINode();
        b.AnchorMin = a.AnchorMin;
        b.AnchorMax = a.AnchorMax;
        b.Pivot = a.Pivot;
        b.SizeDelta = a.SizeDelta;
        b.AnchoredPosition = a.AnchoredPosition;
    }
    if (!original.ActiveSelf()) copy.SetActive(false);
    copy.ReserveComponents(original.Components().size());
    for (const auto& c : original.Components()) {
        const ComponentType* type = c->RegisteredType();
        if (!type) type = ComponentRegistry::Find(typeid(*c));
        if (!type || !type->CanCreate()) {
            Log::Error("Instantiate: component " + ContentSubject(*c) +
                       " is not registered and was not copied");
            continue;
        }
        Component& made = copy.AddComponent(*type);
        made.SetEnabled(c->Enabled());
        remap.Add(c.get(), &made);
        pairs.push_back({c.get(), &made, type});
    }
    return copy;
}
} // namespace

/// Instantiate's lists, kept for their room: a list filled with copies allocates only the copies.
struct Scene::CloneScratch {
    struct Entry {
        SceneObject* Original;
        size_t Parent; // index in `Tree`; the first entry goes under the copy's parent
    };
    std::vector<Entry> Tree, Pending;
    std::vector<Node*> Made;
    std::vector<SortedRemap::Entry> Copies;
    std::vector<CopiedComponent> Pairs;
};

SceneObject& Scene::Instantiate(SceneObject& original, Node* parent) {
    Batch batch(*this);
    // Lent to one copy at a time: a copy made while this one is built (none is today) makes its own lists.
    std::unique_ptr<CloneScratch> scratch = std::move(mCloneScratch);
    if (!scratch) scratch = std::make_unique<CloneScratch>();
    CloneScratch& s = *scratch;
    s.Tree.clear();
    s.Pending.clear();
    s.Made.clear();
    s.Copies.clear();
    s.Pairs.clear();
    // The whole tree is listed before anything is made: when the new parent lies inside the original, the
    // copies land inside it too and would otherwise be copied again, without end. Depth first, children in
    // order: the copies are made, and later woken, in the order a walk down the tree meets them.
    s.Pending.push_back({&original, 0});
    while (!s.Pending.empty()) {
        const CloneScratch::Entry e = s.Pending.back();
        s.Pending.pop_back();
        const size_t index = s.Tree.size();
        s.Tree.push_back(e);
        const std::vector<Node*>& children = e.Original->GetNode().Children();
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            s.Pending.push_back({&(*child)->Owner(), index});
    }
    SortedRemap remap(s.Copies);
    for (size_t i = 0; i < s.Tree.size(); ++i)
        s.Made.push_back(&CloneObject(*this, *s.Tree[i].Original, i == 0 ? parent : s.Made[s.Tree[i].Parent],
                                      remap, s.Pairs)
                              .GetNode());
    remap.Sort();
    for (const CopiedComponent& c : s.Pairs)
        c.Type->CopyFields(*c.From, *c.To, remap);
    SceneObject& copy = s.Made.front()->Owner();
    mCloneScratch = std::move(scratch);
    return copy;
}

void Scene::Destroy(SceneObject& object) {
    if (object.mDestroying) return;
    struct Mark {
        static void Down(SceneObject& o) {
            o.mDestroying = true;
            for (Node* child : o.GetNode().Children())
                Down(child->Owner());
        }
    };
    Mark::Down(object);
    hierarchyChanged();
    mDestroyQueue.push_back(Handle<SceneObject>(object));
}

void Scene::DestroyImmediate(SceneObject& object) {
    DestroyNow(object, true);
}

void Scene::UnloadAll() {
    const std::vector<Node*> roots = mRoots;
    for (Node* root : roots)
        if (!root->Owner().KeepsAcrossLoads()) Destroy(root->Owner());
}

// For "Root/Child/Leaf" the slash is at 4, the head is "Root" and the node's own Find gets
// "Child/Leaf". Without a slash the head is the whole path.
SceneObject* Scene::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Node* root : mRoots) {
        if (root->Name() != head) continue;
        if (slash == std::string_view::npos) return &root->Owner();
        // Root names may repeat: when the rest of the path is not found under this root, the
        // search goes on with the next root of the same name.
        if (Node* found = root->Find(path.substr(slash + 1))) return &found->Owner();
    }
    return nullptr;
}

void Scene::DestroyNow(SceneObject& object, bool callbacks) {
    // Callbacks first, node first, while the whole tree still exists. The tree goes on a stack shared with
    // the destroys its callbacks make, so a steady frame that destroys allocates nothing.
    struct Collect {
        static void Down(SceneObject& o, std::vector<SceneObject*>& out) {
            out.push_back(&o);
            for (Node* child : o.GetNode().Children())
                Down(child->Owner(), out);
        }
    };
    const size_t first = mDestroyStack.size();
    Collect::Down(object, mDestroyStack);
    const size_t end = mDestroyStack.size();
    for (size_t t = first; t < end; ++t)
        mDestroyStack[t]->mDestroying = true;
    if (callbacks) {
        for (size_t t = first; t < end; ++t) {
            SceneObject* o = mDestroyStack[t];
            for (size_t i = 0; i < o->mComponents.size(); ++i) {
                Component& c = *o->mComponents[i];
                DisableComponent(c);
                if (c.mCreated) {
                    c.mCreated = false;
                    Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
                }
            }
        }
    }
    // Detach the top from its parent or the roots.
    Node& top = object.GetNode();
    top.leave();
    top.mParent = nullptr;
    // Delete children before parents so no node outlives its parent list.
    for (size_t t = end; t-- > first;) {
        SceneObject* o = mDestroyStack[t];
        for (auto& c : o->mComponents) {
            StopRoutines(*c);
            if (!mCaught.empty()) reportRepeatsOf(c.get());
            if (c->mUpdateIndex != SIZE_MAX) {
                mUpdatables[c->mUpdateIndex] = nullptr;
                mUpdatablesHoles = true;
            }
        }
        const size_t index = o->mSceneIndex;
        if (index != mObjects.size() - 1) {
            std::swap(mObjects[index], mObjects.back());
            mObjects[index]->mSceneIndex = index;
        }
        std::unique_ptr<SceneObject> doomed = std::move(mObjects.back());
        mObjects.pop_back();
        doomed->GetNode().mChildren.clear();
        doomed.reset();
    }
    mDestroyStack.resize(first);
}

void Scene::FlushDestroys() {
    // Destroys requested by OnDestroy callbacks join the same flush.
    for (size_t i = 0; i < mDestroyQueue.size(); ++i)
        if (SceneObject* o = mDestroyQueue[i].Get()) DestroyNow(*o, true);
    mDestroyQueue.clear();
}

// ---- activity and lifecycle ----

void Scene::OnComponentAttached(SceneObject& object, Component& c) {
    if (object.mDeferred || mBatchDepth > 0) {
        // A deferred object brings its components along when EndBatch activates it. A component
        // added to an older object during a batch has to be queued by itself.
        if (!object.mDeferred) mBatchComponents.push_back(Handle<Component>(c));
        return;
    }
    if (!object.ActiveInHierarchy()) return; // created at its first activation
    CreateComponent(c);
    // Checked after OnCreate, which may have disabled the component or deactivated its object.
    if (c.mOwner->ActiveInHierarchy() && c.mEnabled) EnableComponent(c);
}

void Scene::CreateComponent(Component& c) {
    if (c.mCreated) return;
    // Set before the callback, so an activation triggered from inside OnCreate does not create the
    // component again.
    c.mCreated = true;
    // Tracked before OnCreate runs, so this component updates ahead of those its OnCreate makes.
    TrackUpdate(c);
    Guard(c, "OnCreate", [&] { c.OnCreate(); });
}

void Scene::EnableComponent(Component& c) {
    if (c.mEnabledCalled || !c.mCreated) return;
    c.mEnabledCalled = true;
    Guard(c, "OnEnable", [&] { c.OnEnable(); });
    // Start runs once in a component's life. The queued flag keeps a component that is switched
    // off and on before the next RunStarts from being listed twice.
    if (!c.mStarted && !c.mStartQueued) {
        c.mStartQueued = true;
        mStartQueue.push_back(Handle<Component>(c));
    }
}

void Scene::DisableComponent(Component& c) {
    if (!c.mEnabledCalled) return;
    c.mEnabledCalled = false;
    Guard(c, "OnDisable", [&] { c.OnDisable(); });
}

void Scene::TrackUpdate(Component& c) {
    // SIZE_MAX means not in mUpdatables. Components that do not want updates stay out of the list.
    if (!c.mWantsUpdate || c.mUpdateIndex != SIZE_MAX) return;
    c.mUpdateIndex = mUpdatables.size();
    mUpdatables.push_back(&c);
}

void Scene::Activate(SceneObject& object) {
    if (object.mDeferred || object.mDestroying) return;
    object.mAwake = true;
    // Index loop: a callback may add components.
    for (size_t i = 0; i < object.mComponents.size(); ++i) {
        Component& c = *object.mComponents[i];
        if (!object.ActiveInHierarchy()) return; // a callback deactivated it
        CreateComponent(c);
        if (c.mEnabled && object.ActiveInHierarchy()) EnableComponent(c);
    }
}

void Scene::Deactivate(SceneObject& object) {
    for (size_t i = 0; i < object.mComponents.size(); ++i)
        DisableComponent(*object.mComponents[i]);
}

// An object is active when its own flag is set and its parent is active in the hierarchy, so a
// child with its flag set still sleeps under an inactive parent. Callbacks run just where the
// result changed.
void Scene::RefreshActive(SceneObject& object) {
    const Node* parent = object.GetNode().Parent();
    const bool active = object.mActiveSelf && (!parent || parent->Owner().ActiveInHierarchy());
    if (active != object.mActiveInHierarchy) {
        // Stored before the callbacks, which read it through ActiveInHierarchy.
        object.mActiveInHierarchy = active;
        if (active)
            Activate(object);
        else
            Deactivate(object);
    }
    // The children as they were before any callback ran, kept on a stack shared by the recursion so a
    // steady frame (a pooled shot woken or put away) allocates nothing.
    const std::vector<Node*>& children = object.GetNode().Children();
    const size_t first = mRefreshStack.size();
    mRefreshStack.insert(mRefreshStack.end(), children.begin(), children.end());
    const size_t end = mRefreshStack.size();
    for (size_t i = first; i < end; ++i)
        RefreshActive(mRefreshStack[i]->Owner());
    mRefreshStack.resize(first);
}

Scene::Batch::Batch(Scene& scene) : mScene(scene) {
    ++mScene.mBatchDepth;
}

Scene::Batch::~Batch() {
    // Nested batches just count: closing an inner one takes the depth from 2 to 1 and runs
    // nothing.
    if (--mScene.mBatchDepth == 0) mScene.EndBatch();
}

void Scene::EndBatch() {
    std::vector<Handle<SceneObject>> objects;
    // Moved to locals, so a batch opened by a callback below gathers into empty lists and does not
    // disturb these walks.
    objects.swap(mBatchObjects);
    std::vector<Handle<Component>> components;
    components.swap(mBatchComponents);
    // All marks are cleared before the first activation; otherwise a callback that activates a
    // later object of the batch would be ignored. An object woken early in this way is passed
    // again below, where its components' flags prevent repeated callbacks.
    for (auto& h : objects)
        if (SceneObject* o = h.Get()) o->mDeferred = false;
    for (auto& h : objects) {
        SceneObject* o = h.Get();
        if (o && o->ActiveInHierarchy()) Activate(*o);
    }
    for (auto& h : components) {
        Component* c = h.Get();
        if (!c || !c->mOwner->ActiveInHierarchy()) continue;
        CreateComponent(*c);
        if (c->mEnabled && c->mOwner->ActiveInHierarchy()) EnableComponent(*c);
    }
}

// ---- frame ----

void Scene::Frame(float seconds) {
    Scene* const previous = gCurrent;
    gCurrent = this;
    const int steps = mClock.BeginFrame(seconds);
    for (const FrameStep step : kFrameOrder)
        RunStep(step, steps);
    // Closing gaps waits until the steps are over, when the update walk is done. Order is kept: A,
    // null, C becomes A, C, and C's stored index goes from 2 to 1.
    if (mUpdatablesHoles) {
        size_t out = 0;
        for (Component* c : mUpdatables) {
            if (!c) continue;
            c->mUpdateIndex = out;
            mUpdatables[out++] = c;
        }
        mUpdatables.resize(out);
        mUpdatablesHoles = false;
    }
    gCurrent = previous;
}

void Scene::RunStarts() {
    if (mStartQueue.empty()) return;
    // The two lists trade places and keep their room; starts queued meanwhile wait for the next frame.
    std::vector<Handle<Component>>& queue = mStartsRunning;
    queue.swap(mStartQueue);
    for (auto& h : queue) {
        Component* c = h.Get();
        if (!c) continue;
        // Cleared first, so that a component dropped below for being inactive can be queued again
        // by EnableComponent.
        c->mStartQueued = false;
        if (c->mStarted) continue;
        if (!c->IsActiveAndEnabled()) continue; // queued again at its next enable
        c->mStarted = true;
        Guard(*c, "Start", [&] { c->Start(); });
    }
    queue.clear();
}

void Scene::RunUpdates() {
    // Index loop: components created during the walk are appended and wait for their Start.
    for (size_t i = 0; i < mUpdatables.size(); ++i) {
        Component* c = mUpdatables[i];
        if (!c || !c->mStarted || !c->mEnabled || !c->mOwner->ActiveInHierarchy()) continue;
        Guard(*c, "Update", [&] { c->Update(); });
    }
}

// ---- routines ----

RoutineHandle Scene::StartRoutine(Component& owner, Routine routine) {
    // Counting starts at 1, which leaves 0 to a default RoutineHandle.
    const uint32_t id = mNextRoutineId++;
    mRoutines.push_back({id, Handle<Component>(owner), std::move(routine)});
    // The body runs at once up to its first wait.
    const size_t index = mRoutines.size() - 1;
    Guard(owner, "routine", [&] { mRoutines[index].Body.Resume(); });
    ScheduleRoutine(mRoutines[index]);
    return {id};
}

void Scene::ScheduleRoutine(RunningRoutine& r) {
    // Also true after the body threw, so a failed routine is retired. Finished is not reset here:
    // a routine that stopped itself while running stays stopped.
    if (r.Body.Done()) {
        r.Finished = true;
        return;
    }
    const Routine::promise_type& p = r.Body.Promise();
    r.EndOfFrame = p.WaitKind == Routine::Wait::EndOfFrame;
    // At game time 12, a wait of 0.5 seconds gives 12.5. For an end-of-frame wait the time is not
    // consulted.
    r.ResumeAt = mClock.GameTime() + (p.WaitKind == Routine::Wait::Seconds ? p.WaitSeconds : 0.0f);
}

void Scene::StopRoutine(RoutineHandle handle) {
    // Marks without destroying, because the call may come from the routine's own body or from
    // inside the ResumeRoutines walk. The entry is erased at the end of a later or the current
    // walk.
    for (auto& r : mRoutines)
        if (r.Id == handle.Id) r.Finished = true;
}

void Scene::StopRoutines(const Component& owner) {
    for (auto& r : mRoutines)
        if (r.Owner.Get() == &owner) r.Finished = true;
}

void Scene::ResumeRoutines(bool endOfFrame) {
    for (size_t i = 0; i < mRoutines.size(); ++i) {
        RunningRoutine& r = mRoutines[i];
        if (r.Finished || r.EndOfFrame != endOfFrame) continue;
        Component* owner = r.Owner.Get();
        if (!owner) {
            r.Finished = true;
            continue;
        }
        // The due time does not move during the pause: if it passes meanwhile, the routine resumes
        // at the first walk after its owner is active again.
        if (!owner->IsActiveAndEnabled()) continue; // paused while inactive
        // A wait of 0 seconds is due at once but is not resumed twice in one walk, as the index
        // has moved on; it serves as a wait for the next frame.
        if (!endOfFrame && mClock.GameTime() < r.ResumeAt) continue;
        Guard(*owner, "routine", [&] { mRoutines[i].Body.Resume(); });
        ScheduleRoutine(mRoutines[i]);
    }
    std::erase_if(mRoutines, [](const RunningRoutine& r) { return r.Finished; });
}

void Scene::RunStep(FrameStep step, int fixedSteps) {
    // A system made during the walk is ranked in at once: it runs in this step when it ranks after the
    // system that made it (AddService moves the cursor past systems inserted before it).
    const auto eachSystem = [this](void (SceneSystem::*hook)()) {
        for (mSystemCursor = 0; mSystemCursor < mSystems.size(); ++mSystemCursor)
            (mSystems[mSystemCursor]->*hook)();
        mSystemCursor = kNotWalking;
    };
    switch (step) {
    case FrameStep::SystemsBeginFrame:
        eachSystem(&SceneSystem::BeginFrame);
        break;
    case FrameStep::FixedSteps:
        // Runs as often as the clock found due, possibly not at all. Time advances first, so the
        // hooks see the time of the step they compute.
        for (int s = 0; s < fixedSteps; ++s) {
            mClock.AdvanceFixedStep();
            eachSystem(&SceneSystem::FixedStep);
        }
        break;
    case FrameStep::Starts:
        RunStarts();
        break;
    case FrameStep::Updates:
        RunUpdates();
        break;
    case FrameStep::Routines:
        ResumeRoutines(false);
        break;
    case FrameStep::SystemsLateUpdate:
        eachSystem(&SceneSystem::LateUpdate);
        break;
    case FrameStep::SystemsUIUpdate:
        eachSystem(&SceneSystem::UIUpdate);
        break;
    case FrameStep::SystemsRender:
        eachSystem(&SceneSystem::Render);
        break;
    case FrameStep::EndOfFrameRoutines:
        ResumeRoutines(true);
        break;
    case FrameStep::SystemsEndFrame:
        eachSystem(&SceneSystem::EndFrame);
        break;
    case FrameStep::Destroys:
        FlushDestroys();
        break;
    }
}

// ---- services and errors ----

void Scene::AddService(std::type_index type, std::unique_ptr<SceneService> service) {
    if (auto* system = dynamic_cast<SceneSystem*>(service.get())) {
        const auto byRank = [](SystemRank rank, const SceneSystem* s) { return rank < s->Rank(); };
        // Finds the place after systems of equal rank, which keeps those in creation order.
        const auto at =
            std::upper_bound(mSystems.begin(), mSystems.end(), system->Rank(), byRank) - mSystems.begin();
        // With ranks 1, 3, 5 and rank 3 running at cursor 1, a new rank 2 lands at 1 and pushes
        // the running system to 2; without the increment it would run twice. A new rank 4 lands at
        // 2, leaves the cursor alone and runs next.
        if (mSystemCursor != kNotWalking && static_cast<size_t>(at) <= mSystemCursor) ++mSystemCursor;
        mSystems.insert(mSystems.begin() + at, system);
    }
    mServices.push_back({type, std::move(service)});
}

SceneService* Scene::LookupService(std::type_index type) const {
    // Matches the exact type a service was made as; asking for its base class does not find it.
    for (const auto& entry : mServices)
        if (entry.Type == type) return entry.Service.get();
    return nullptr;
}

void Scene::ReportException(Component& component, const char* callback, const char* what) {
    std::string text = ContentSubject(component) + ": " + callback + " threw: " + what;
    // A component that throws the same error in 300 updates logs it once here, and its count
    // reaches 300 for the closing report.
    for (CaughtError& e : mCaught)
        if (e.Source == &component && e.Text == text) {
            ++e.Count;
            return;
        }
    Log::Error(text);
    mCaught.push_back({&component, std::move(text), 1});
}

void Scene::reportRepeatsOf(const Component* source) {
    // Matching entries are erased whether or not they repeated, so a later occurrence is logged as
    // new.
    std::erase_if(mCaught, [&](const CaughtError& e) {
        if (source && e.Source != source) return false;
        if (e.Count > 1) Log::Error(fmt::format("{} ({} times in all)", e.Text, e.Count));
        return true;
    });
}

void Scene::ReportRepeatedErrors() {
    reportRepeatsOf(nullptr);
}
