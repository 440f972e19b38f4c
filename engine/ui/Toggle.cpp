#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

void Toggle::Reflect(Fields& f) {
    f.Add("Checkmark", &Toggle::Checkmark);
    f.Add("Group", &Toggle::Group);
    f.Add("Interactable", &Toggle::Interactable);
    f.Add("IsOn", &Toggle::mIsOn);
}

void Toggle::OnCreate() {
    updateCheckmark();
}

void Toggle::OnEnable() {
    if (ToggleGroup* group = Group.Get()) group->registerToggle(*this);
}

void Toggle::OnDisable() {
    if (ToggleGroup* group = Group.Get()) group->unregisterToggle(*this);
}

void Toggle::SetIsOn(bool on) {
    set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    set(on, false);
}

void Toggle::set(bool on, bool notify) {
    if (on == mIsOn) return;
    ToggleGroup* group = Group.Get();
    const bool inGroup = group && IsActiveAndEnabled();
    // The group keeps one on: the last toggle on cannot be switched off.
    if (!on && inGroup && !group->AllowSwitchOff) return;
    if (!on || !inGroup) {
        apply(on, notify);
        return;
    }
    // The others' listeners hear of their switch-off before this one's hear of its switch-on.
    group->toggleOn(*this, notify);
    apply(true, notify);
}

void Toggle::apply(bool on, bool notify) {
    mIsOn = on;
    updateCheckmark();
    if (!notify) return;
    // A copy: a listener may add or remove listeners.
    const std::vector<ValueChangedCall> calls = mOnValueChanged;
    for (const ValueChangedCall& call : calls)
        if (call) call(on);
}

void Toggle::updateCheckmark() {
    if (Graphic* mark = Checkmark.Get()) mark->SetEnabled(mIsOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (Interactable) SetIsOn(!mIsOn);
}
