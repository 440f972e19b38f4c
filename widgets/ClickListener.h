#pragma once
// Makes a UI element clickable from code: a click calls the callback with the element's node and a parameter.
// Switched off, it drops clicks, disables the element's button and draws every graphic under it grey,
// remembering the materials it replaced so that switching on restores them.

#include "engine/core/Any.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/PointerEvents.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>

class Material;
class Node;

class ClickListener : public Component, public IPointerClickHandler {
public:
    using OnClickCallBack = std::function<void(Handle<Node> obj, Any param)>;

    OnClickCallBack mOnClick;
    Any mParam;          // handed back unchanged
    bool Enable = false; // clicks are delivered

    /// The listener on `trans` (added when missing) gets the callback and parameter and is switched on;
    /// materials and the button are left as they are.
    static void AddCallBack(Node& trans, OnClickCallBack callBack, Any param);
    /// Sets the callback and parameter; the on/off state stays.
    void SetClickEvent(OnClickCallBack callBack, Any param);
    /// Switches clicks, the button control and the grey look (see the class comment).
    void SetEnable(bool isEnable);

    void OnPointerClick(PointerEventData& data) override;

    static void Reflect(Fields& f) { f.Add("Enable", &ClickListener::Enable); }

private:
    // Graphic's node -> the material it had before the last switch-off; absent until the first SetEnable.
    std::optional<std::map<Handle<Node>, std::shared_ptr<Material>>> mMats;
};
