#pragma once
// A click listener with a pressed look: while the element is pressed its outline image shows and it grows
// by 5 %. Every click is delivered (there is no on/off state).

#include "engine/core/Any.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/PointerEvents.h"

#include <functional>

class Node;

class OutlineListener : public Component,
                        public IPointerDownHandler,
                        public IPointerExitHandler,
                        public IPointerClickHandler {
public:
    using OnClickCallBack = std::function<void(Handle<Node> obj, Any param)>;
    static constexpr float kPressedScale = 1.05f;

    OnClickCallBack mOnClick;
    Any mParam;                 // handed back unchanged
    Handle<Node> mOutlineImage; // shown while pressed

    /// The listener on `trans` (added when missing) takes the values; an empty callback keeps the look only.
    static void AddCallBack(Node& trans, OnClickCallBack callBack, Handle<Node> img, Any param);
    void SetClickEvent(OnClickCallBack callBack, Handle<Node> img, Any param);

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;

    static void Reflect(Fields& f) { f.Add("mOutlineImage", &OutlineListener::mOutlineImage); }

private:
    void showOutline(bool shown);

    Vec3 mOldScale;           // the local scale before the press
    bool mIsPressing = false; // the pressed look is shown
};
