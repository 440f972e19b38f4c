/*
 * Builds an object around its one node and passes activity changes and new components on to the
 * scene. A component gets its owner and type before the scene hears of it.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/core/UINode.h"

SceneObject::SceneObject(Scene& scene, std::string name, bool ui)
    : mScene(scene), mName(std::move(name)),
      mNode(ui ? std::make_unique<UINode>(*this) : std::make_unique<Node>(*this)) {
}

SceneObject::~SceneObject() {
    // Components go before the node they sit on.
    while (!mComponents.empty()) {
        // A component's destructor may call GetComponent, so the remembered answer is dropped
        // before each removal; it could point to one already deleted.
        mLookupType = nullptr;
        mComponents.pop_back();
    }
    mLookupType = nullptr;
}

void SceneObject::SetActive(bool active) {
    if (mActiveSelf == active) return;
    mActiveSelf = active;
    mScene.hierarchyChanged();
    mScene.RefreshActive(*this);
}

Component& SceneObject::AddComponent(const ComponentType& type) {
    std::unique_ptr<Component> made = type.Create();
    if (!made) throw std::invalid_argument("component type " + type.Name() + " cannot be created");
    made->mType = &type;
    made->mWantsUpdate = type.WantsUpdate();
    return Attach(std::move(made));
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    ref.mOwner = this;
    // typeid of the reference gives the most derived type, not Component.
    if (!ref.mType) ref.mType = ComponentRegistry::Find(typeid(ref));
    mComponents.push_back(std::move(component));
    // Even a remembered null is stale now.
    mLookupType = nullptr;
    mScene.OnComponentAttached(*this, ref);
    return ref;
}
