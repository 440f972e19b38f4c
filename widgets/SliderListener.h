#pragma once
// Reports a slider control's value when a press on it ends (pointer up, wherever the pointer is then);
// dragging reports nothing. Only the first Init of a listener takes effect.

#include "engine/core/Any.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/PointerEvents.h"

#include <functional>

class Node;
class Slider;

class SliderListener : public Component, public IPointerUpHandler {
public:
    using ValueChangeCallBack = std::function<void(Handle<Node> trans, Any param, float value)>;

    ValueChangeCallBack CallBack;
    Any Param; // handed back unchanged

    /// Inits the listener on `trans` (added when missing); a listener already initialised keeps its values.
    static void SetSliderListenerCallBack(Node& trans, ValueChangeCallBack callBack, Any param);
    /// The first call stores the values and takes the slider on this object (adding one when missing).
    void Init(ValueChangeCallBack callBack, Any param);
    /// Sets the slider's value (its own range applies); CallBack is not called.
    void SetValue(float v);

    void OnPointerUp(PointerEventData& data) override;

private:
    Slider* slider();

    Handle<Slider> mSlider;
    bool mIsInited = false;
};
