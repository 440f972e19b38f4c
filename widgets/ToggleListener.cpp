/*
 * Passes a toggle's changes on to one stored callback. The subscription made on creation ends in
 * CallBack, which reads the callback and parameter afresh, so both can be replaced at any time
 * without subscribing again.
 */
#include "widgets/ToggleListener.h"

#include "engine/core/ContentError.h"
#include "engine/core/Node.h"
#include "engine/ui/Toggle.h"
#include "widgets/FindOrAdd.h"

void ToggleListener::SetToggleCallBack(Node& trans, OnToggleCallBack callBack, Any param) {
    ToggleListener& listener = FindOrAdd<ToggleListener>(trans);
    listener.mCallBack = std::move(callBack);
    listener.mParam = std::move(param);
}

void ToggleListener::OnCreate() {
    Toggle* toggle = GetSceneObject().GetComponent<Toggle>();
    if (!toggle) {
        ReportContentError(*this, "no Toggle on the object; nothing is reported");
        return;
    }
    mToggle = Handle<Toggle>(toggle);
    // The toggle keeps only a handle to this listener, so a change after the listener is gone is
    // ignored.
    toggle->AddListener([self = Handle<ToggleListener>(this)](bool v) {
        if (ToggleListener* listener = self.Get()) listener->CallBack(v);
    });
}

void ToggleListener::CallBack(bool v) {
    if (!mCallBack) return;
    const OnToggleCallBack call = mCallBack;
    call(Handle<Node>(GetNode()), mParam, v);
}
