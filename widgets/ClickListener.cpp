/*
 * Stores a callback with its parameter on an element and runs it on a click while Enable is true.
 * AddCallBack finds or creates the listener and switches it on by setting the field, whereas
 * SetEnable also touches the button and the materials. The map filled when switching off is what
 * switching on reads back.
 */
#include "widgets/ClickListener.h"

#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIMaterials.h"
#include "widgets/FindOrAdd.h"

void ClickListener::AddCallBack(Node& trans, OnClickCallBack callBack, Any param) {
    ClickListener& listener = FindOrAdd<ClickListener>(trans);
    listener.mOnClick = std::move(callBack);
    listener.mParam = std::move(param);
    listener.Enable = true;
}

void ClickListener::SetClickEvent(OnClickCallBack callBack, Any param) {
    mOnClick = std::move(callBack);
    mParam = std::move(param);
}

void ClickListener::SetEnable(bool isEnable) {
    Enable = isEnable;
    // The first call creates an empty map, so a first call with true restores no material.
    if (!mMats) mMats.emplace();
    if (Button* button = GetSceneObject().GetComponent<Button>()) button->SetEnabled(isEnable);
    const std::vector<Graphic*> graphics = GetSceneObject().GetComponentsInChildren<Graphic>();
    if (Enable) {
        // A graphic greyed by no earlier switch-off keeps what it has.
        for (Graphic* g : graphics)
            if (auto it = mMats->find(Handle<Node>(g->GetNode())); it != mMats->end())
                g->SetMaterial(it->second);
        return;
    }
    mMats->clear();
    // One grey material is shared by all the graphics found.
    const auto grey =
        std::make_shared<Material>(GetScene().Service<UIMaterials>().FindShader("UI/ImageGreyShader"));
    for (Graphic* g : graphics) {
        (*mMats)[Handle<Node>(g->GetNode())] = g->GetMaterial();
        g->SetMaterial(grey);
    }
}

void ClickListener::OnPointerClick(PointerEventData&) {
    // Enable starts false, so a new listener given only SetClickEvent stays silent.
    if (!Enable || !mOnClick) return;
    // Copies: the callback may replace them or destroy this element; nothing of the listener is touched
    // after.
    const OnClickCallBack call = mOnClick;
    call(Handle<Node>(GetNode()), mParam);
}
