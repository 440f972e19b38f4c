#pragma once
// A guided click: a click on the guide element first fires the click callback of the target element's
// ClickListener (switched off or not), then the guide's own. Without an own callback the click does nothing.

#include "engine/core/Any.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/PointerEvents.h"

#include <functional>

class Node;

class GuideClick : public Component, public IPointerClickHandler {
public:
    using OnClickCallBack = std::function<void(Handle<Node> obj, Any param)>;

    /// The guide on `trans` (added when missing) takes the values.
    static void AddCallBack(Node& trans, Handle<Node> target, OnClickCallBack callBack, Any param);
    void SetClickEvent(Handle<Node> target, OnClickCallBack callBack, Any param);

    void OnPointerClick(PointerEventData& data) override;

private:
    OnClickCallBack mOnClick;
    Any mParam;
    Handle<Node> mTarget; // the element whose ClickListener is fired
};
