#pragma once
// Opens, layers, refreshes and closes UI windows by name under one UI root. One manager per scene, made on
// the first read of Instance(); the root comes from the template "Prefabs/UI/UIRoot".
//
// Windows of a layer stack by 10 above the layer's base depth (Bottom 0, Midle 1000, Top 2000, Guide 3000);
// the registry iterates in place order (see PlaceMap), which decides ties and the order of CloseAll.

#include "engine/core/Handle.h"
#include "engine/core/PlaceMap.h"
#include "framework/UIBase.h"

#include <memory>
#include <string>

class Node;
class SceneObject;

class UIManager {
public:
    /// The current scene's manager; the first read makes it and its UI root.
    static UIManager& Instance();
    /// Replaces the current scene's manager. The old manager's root goes first, and the open windows with it
    /// (no OnClose). Null: the next Instance() makes a fresh manager with a fresh root.
    static void SetInstance(std::unique_ptr<UIManager> manager);

    /// Loads and instantiates the UI root "<UIPath>UIRoot" in the current scene.
    UIManager();
    UIManager(const UIManager&) = delete;
    UIManager& operator=(const UIManager&) = delete;
    ~UIManager();

    /// Prefix of every window template path.
    std::string UIPath = "Prefabs/UI/";

    // Root
    [[nodiscard]] Node* UIRoot() const { return mUIRoot.Get(); }
    /// Destroys the current root's object, then keeps `root`; open windows are neither moved nor told.
    void SetUIRoot(Node* root);
    [[nodiscard]] float GetScaleFactor() const;

    // Windows
    /// Opens the window "<UIPath><uiName>": instantiates it under the root, stretches it over the root,
    /// gives it the next depth of its layer, registers it and calls its OnOpen(param).
    void Open(const std::string& uiName, const UIParams& param = {});
    /// Calls OnClose(param), refreshes the top other window of its layer, then destroys it.
    void Close(const std::string& uiName, const UIParams& param = {});
    /// Closes every window in registry order with OnClose(null); refreshes nothing.
    void CloseAll();
    void Refresh(const std::string& uiName);
    [[nodiscard]] UIBase* GetUI(const std::string& uiName) const;
    [[nodiscard]] Node* GetUITrans(const std::string& uiName) const;
    [[nodiscard]] bool IsUIOpened(const std::string& uiName) const { return mUIDic.Contains(uiName); }
    /// The open window of `layer` with the greatest depth above the layer's base, or null.
    [[nodiscard]] UIBase* GetTopUI(UIBase::UILayer layer) const;

private:
    void sortByLayer(UIBase& uiBase);
    [[nodiscard]] static int getBaseDepth(UIBase::UILayer layer);
    [[nodiscard]] UIBase* getCurTopUI(const UIBase& uiBase) const;
    [[nodiscard]] UIBase* topOfLayer(UIBase::UILayer layer, const UIBase* skip) const;
    /// An instance of the template at `path` in the current scene, or null after logging why.
    [[nodiscard]] static SceneObject* instantiate(const std::string& path);

    PlaceMap<Handle<UIBase>> mUIDic;
    Handle<Node> mUIRoot;
};
