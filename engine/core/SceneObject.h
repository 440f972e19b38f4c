#pragma once
// A scene object: a name, an active flag, one node and its components.

#include "engine/core/Node.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

class Component;
class ComponentType;
class Scene;

class SceneObject : public Object {
public:
    SceneObject(Scene& scene, std::string name, bool ui);
    ~SceneObject() override;

    [[nodiscard]] Scene& GetScene() const noexcept { return mScene; }
    [[nodiscard]] Node& GetNode() const noexcept { return *mNode; }
    [[nodiscard]] UINode* GetUINode() const noexcept { return mNode->AsUI(); }
    [[nodiscard]] const std::string& Name() const noexcept { return mName; }
    void SetName(std::string name) { mName = std::move(name); }

    // Activity
    [[nodiscard]] bool ActiveSelf() const noexcept { return mActiveSelf; }
    /// Own flag and every parent's flag.
    [[nodiscard]] bool ActiveInHierarchy() const noexcept { return mActiveInHierarchy; }
    /// Takes effect at once: creation, enable and disable callbacks of the objects below run before it
    /// returns.
    void SetActive(bool active);
    /// Destroy has been requested; the object goes at the end of the frame.
    [[nodiscard]] bool IsDestroying() const noexcept { return mDestroying; }
    /// Marks the object to survive Scene::UnloadAll.
    void SetKeepAcrossLoads(bool keep = true) noexcept { mKeepAcrossLoads = keep; }
    [[nodiscard]] bool KeepsAcrossLoads() const noexcept { return mKeepAcrossLoads; }

    // Components
    template <class T, class... Args> T& AddComponent(Args&&... args);
    /// Adds a component made by a registered type (templates use this).
    Component& AddComponent(const ComponentType& type);
    /// Room for `count` components in all: a copy knows how many it gets.
    void ReserveComponents(size_t count) { mComponents.reserve(count); }
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const noexcept {
        return mComponents;
    }
    /// The first component that is a T (derived classes count), or null.
    template <class T> [[nodiscard]] T* GetComponent() const;
    template <class T> void GetComponents(std::vector<T*>& out) const;
    /// Depth first, node first, skipping inactive objects unless includeInactive.
    template <class T> [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// This object, then its parents, nearest first.
    template <class T> [[nodiscard]] T* GetComponentInParent() const;

private:
    friend class Scene;
    friend class Node;
    friend class Component;
    Component& Attach(std::unique_ptr<Component> component);

    Scene& mScene;
    std::string mName;
    std::unique_ptr<Node> mNode;
    std::vector<std::unique_ptr<Component>> mComponents;
    // The latest GetComponent answer: a crowd asks each figure for the same component many times a frame.
    // Components are only ever added (which forgets it) or go with the object.
    mutable const std::type_info* mLookupType = nullptr;
    mutable const void* mLookupResult = nullptr;
    bool mActiveSelf = true;
    bool mActiveInHierarchy = true;
    bool mDestroying = false;
    bool mKeepAcrossLoads = false;
    bool mAwake = false;    // creation callbacks have run
    bool mDeferred = false; // built inside an instantiation batch, callbacks pending
    size_t mSceneIndex = 0; // place in the scene's object list
};

// ---- templates ----

template <class T> T* SceneObject::GetComponent() const {
    if (mLookupType == &typeid(T)) return static_cast<T*>(const_cast<void*>(mLookupResult));
    T* found = nullptr;
    for (const auto& c : mComponents)
        if ((found = dynamic_cast<T*>(c.get()))) break;
    mLookupType = &typeid(T);
    mLookupResult = found;
    return found;
}

template <class T> void SceneObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : mComponents)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}

template <class T> T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !mActiveInHierarchy) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Node* child : mNode->Children())
        if (T* found = child->Owner().GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !mActiveInHierarchy) return;
    GetComponents<T>(out);
    for (Node* child : mNode->Children())
        child->Owner().GetComponentsInChildren<T>(out, includeInactive);
}

template <class T> std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    GetComponentsInChildren<T>(out, includeInactive);
    return out;
}

template <class T> T* SceneObject::GetComponentInParent() const {
    for (const Node* n = mNode.get(); n; n = n->Parent())
        if (T* found = n->Owner().GetComponent<T>()) return found;
    return nullptr;
}

template <class T> T* Node::GetComponent() const {
    return mOwner.GetComponent<T>();
}
