/*
 * Hands a slider's value to a callback when a press ends, reading it from the slider at that
 * moment. The methods share one slider handle, set by Init or by the first lookup that needs it.
 */
#include "widgets/SliderListener.h"

#include "engine/core/ContentError.h"
#include "engine/core/Node.h"
#include "engine/ui/Slider.h"
#include "widgets/FindOrAdd.h"

void SliderListener::SetSliderListenerCallBack(Node& trans, ValueChangeCallBack callBack, Any param) {
    FindOrAdd<SliderListener>(trans).Init(std::move(callBack), std::move(param));
}

void SliderListener::Init(ValueChangeCallBack callBack, Any param) {
    if (mIsInited) return;
    CallBack = std::move(callBack);
    Param = std::move(param);
    mIsInited = true;
    // Adds a Slider when the object has none, whereas slider() only looks for one.
    mSlider = Handle<Slider>(&FindOrAdd<Slider>(GetNode()));
}

Slider* SliderListener::slider() {
    // Before Init the slider on this object serves, so SetValue works from the start.
    if (!mSlider) mSlider = Handle<Slider>(GetSceneObject().GetComponent<Slider>());
    return mSlider.Get();
}

void SliderListener::SetValue(float v) {
    if (Slider* s = slider())
        s->SetValue(v);
    else
        ReportContentError(*this, "no slider to set the value of");
}

void SliderListener::OnPointerUp(PointerEventData&) {
    if (!CallBack) return;
    const Slider* s = slider();
    if (!s) return;
    // Calls a copy, so the callback may replace CallBack or destroy this listener while it runs.
    const ValueChangeCallBack call = CallBack;
    call(Handle<Node>(GetNode()), Param, s->Value());
}
