/*
 * Opens windows from templates and keeps them by name as handles, so a window destroyed elsewhere
 * reads as null instead of dangling. Depth decides the stacking: each layer has a base a thousand
 * apart, and a new window goes above the highest one open in its layer. The same depths pick the
 * window to refresh when one closes. Window callbacks may open or close others, so handles are
 * copied and read again after each callback.
 */
#include "framework/UIManager.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/UINode.h"
#include "engine/ui/Canvas.h"

namespace {
/// Holds the scene's manager, so every scene starts with none.
struct UIManagerSlot : SceneService {
    std::unique_ptr<UIManager> Manager;
};
} // namespace

UIManager& UIManager::Instance() {
    auto& slot = Scene::Current().Service<UIManagerSlot>();
    if (!slot.Manager) slot.Manager = std::make_unique<UIManager>();
    return *slot.Manager;
}

void UIManager::SetInstance(std::unique_ptr<UIManager> manager) {
    auto& slot = Scene::Current().Service<UIManagerSlot>();
    // The old manager's root has to be destroyed here, since its destructor does not do it.
    if (slot.Manager) slot.Manager->SetUIRoot(nullptr);
    slot.Manager = std::move(manager);
}

UIManager::UIManager() {
    SceneObject* root = instantiate(UIPath + "UIRoot");
    if (!root) return; // logged; windows then open at the scene root
    root->SetName("UIRoot");
    mUIRoot = Handle<Node>(root->GetNode());
}

UIManager::~UIManager() = default;

SceneObject* UIManager::instantiate(const std::string& path) {
    Scene& scene = Scene::Current();
    LoadResult<ObjectTemplate> loaded = ResourceStore::Current().TryLoad<ObjectTemplate>(path);
    if (!loaded) {
        Log::Error("UIManager: cannot instantiate " + path + ": " + ToString(loaded.Problems));
        return nullptr;
    }
    return &loaded.Asset->Instantiate(scene);
}

void UIManager::SetUIRoot(Node* root) {
    // The previous root is destroyed, not just released. Passing null leaves no root, and windows
    // opened later get no parent.
    if (Node* current = mUIRoot.Get()) current->Owner().GetScene().Destroy(current->Owner());
    mUIRoot = Handle<Node>(root);
}

float UIManager::GetScaleFactor() const {
    const Node* root = mUIRoot.Get();
    const Canvas* canvas = root ? root->GetComponent<Canvas>() : nullptr;
    return canvas ? canvas->ScaleFactor : 1.0f;
}

void UIManager::Open(const std::string& uiName, const UIParams& param) {
    if (mUIDic.Contains(uiName)) {
        Log::Info("this ui is already opend! " + uiName);
        return;
    }
    const std::string path = UIPath + uiName;
    SceneObject* obj = instantiate(path);
    if (!obj) return; // the loader said why; nothing is registered
    UIBase* ui = obj->GetComponent<UIBase>();
    if (!ui) {
        Log::Info("this ui has no the component:uibase");
        return;
    }
    UINode* node = obj->GetUINode();
    if (!node || !obj->GetComponent<Canvas>()) {
        Log::Error(path + ": the window's root object needs a UI node and a Canvas component");
        obj->GetScene().Destroy(*obj);
        return;
    }
    // Anchors at opposite corners with zero offset and size stretch the window over its parent,
    // whatever layout the template was saved with.
    node->SetParent(mUIRoot.Get(), false);
    node->AnchorMin = Vec2(0, 0);
    node->AnchorMax = Vec2(1, 1);
    node->AnchoredPosition = Vec2(0, 0);
    node->SizeDelta = Vec2(0, 0);
    node->SetLocalScale(Vec3::One());
    obj->SetName(uiName);
    ui->Init();
    // Done before the window is registered, so its own template depth does not count among its
    // layer's.
    sortByLayer(*ui);
    // Registered before OnOpen, so the callback can already find or close this window by name.
    mUIDic.Insert(uiName, Handle<UIBase>(ui));
    ui->OnOpen(&param);
}

void UIManager::Close(const std::string& uiName, const UIParams& param) {
    const Handle<UIBase>* entry = mUIDic.Find(uiName);
    if (!entry) {
        Log::Info("this ui is not opened! : " + uiName);
        return;
    }
    // Read through the handle at each step: a window destroyed from outside (its root was replaced, or a
    // callback destroyed it at once) only leaves the registry.
    const Handle<UIBase> window = *entry;
    if (UIBase* ui = window.Get()) ui->OnClose(&param);
    // The closing window is still registered, so the search skips it and finds the next highest in
    // the same layer.
    if (UIBase* ui = window.Get())
        if (UIBase* below = getCurTopUI(*ui)) below->OnRefresh();
    if (UIBase* ui = window.Get()) ui->GetScene().Destroy(ui->GetSceneObject());
    // Last, so the name counts as open during the callbacks and an Open of it from OnClose is
    // refused.
    mUIDic.Erase(uiName);
}

void UIManager::CloseAll() {
    // A snapshot of the names, because OnClose may change the registry. Windows opened during the
    // loop are not in it and stay open.
    const std::vector<std::string> names = mUIDic.Keys();
    for (const std::string& name : names) {
        const Handle<UIBase>* entry = mUIDic.Find(name);
        if (!entry) continue; // closed by an earlier window's OnClose
        const Handle<UIBase> window = *entry;
        if (UIBase* ui = window.Get()) ui->OnClose(nullptr);
        if (UIBase* ui = window.Get()) ui->GetScene().Destroy(ui->GetSceneObject());
        mUIDic.Erase(name);
    }
}

void UIManager::Refresh(const std::string& uiName) {
    if (UIBase* ui = GetUI(uiName)) ui->OnRefresh();
}

UIBase* UIManager::GetUI(const std::string& uiName) const {
    const Handle<UIBase>* entry = mUIDic.Find(uiName);
    // Null for a name that was never opened, and also for a window destroyed elsewhere whose entry
    // is still there.
    return entry ? entry->Get() : nullptr;
}

Node* UIManager::GetUITrans(const std::string& uiName) const {
    UIBase* ui = GetUI(uiName);
    return ui ? &ui->GetNode() : nullptr;
}

UIBase* UIManager::GetTopUI(UIBase::UILayer layer) const {
    return topOfLayer(layer, nullptr);
}

UIBase* UIManager::getCurTopUI(const UIBase& uiBase) const {
    return topOfLayer(uiBase.Layer, &uiBase);
}

UIBase* UIManager::topOfLayer(UIBase::UILayer layer, const UIBase* skip) const {
    // Starting at the base means a window must lie above it to be found; one at exactly 1000 in
    // layer Midle is not. On equal depths the first one visited wins.
    int depth = getBaseDepth(layer);
    UIBase* top = nullptr;
    mUIDic.ForEach([&](const std::string&, const Handle<UIBase>& h) {
        UIBase* ui = h.Get();
        if (!ui || ui == skip || ui->Layer != layer) return;
        if (ui->Depth() > depth) {
            depth = ui->Depth();
            top = ui;
        }
    });
    return top;
}

int UIManager::getBaseDepth(UIBase::UILayer layer) {
    const int number = static_cast<int>(layer);
    // Gives 0, 1000, 2000 and 3000 for the four layers; a number outside them sorts below
    // everything at -1000.
    return number >= 0 && number <= 3 ? number * 1000 : -1000;
}

void UIManager::sortByLayer(UIBase& uiBase) {
    int depth = getBaseDepth(uiBase.Layer);
    mUIDic.ForEach([&](const std::string&, const Handle<UIBase>& h) {
        const UIBase* ui = h.Get();
        if (ui && ui->Layer == uiBase.Layer && ui->Depth() > depth) depth = ui->Depth();
    });
    // The first window in Midle gets 1010 and the second 1020. If the first then closes, the next
    // still gets 1030, as only the highest open depth counts.
    uiBase.SetDepth(depth + 10);
}
