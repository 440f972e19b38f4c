#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

GAME_REGISTER_COMPONENT(Toggle);
GAME_REGISTER_COMPONENT(ToggleGroup);

// ---- Toggle ----

void Toggle::Reflect(Fields& f) {
    f.Add("Checkmark", &Toggle::Checkmark);
    f.Add("Group", &Toggle::Group);
    f.Add("Interactable", &Toggle::Interactable);
    f.Add("IsOn", &Toggle::mIsOn);
}

void Toggle::OnCreate() { updateCheckmark(); }

void Toggle::OnEnable() {
    if (ToggleGroup* group = Group.Get()) group->registerToggle(*this);
}

void Toggle::OnDisable() {
    if (ToggleGroup* group = Group.Get()) group->unregisterToggle(*this);
}

void Toggle::SetIsOn(bool on) { set(on, true); }

void Toggle::SetIsOnWithoutNotify(bool on) { set(on, false); }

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

// ---- ToggleGroup ----

void ToggleGroup::registerToggle(Toggle& toggle) {
    const Handle<Toggle> h(toggle);
    if (std::find(mToggles.begin(), mToggles.end(), h) != mToggles.end()) return;
    mToggles.push_back(h);
    // A toggle that joins on while another is on gives way.
    if (toggle.IsOn() && std::any_of(mToggles.begin(), mToggles.end() - 1,
                                     [](const Handle<Toggle>& t) { return t && t->IsOn(); })) {
        toggle.apply(false, false);
    }
}

void ToggleGroup::unregisterToggle(Toggle& toggle) { std::erase(mToggles, Handle<Toggle>(toggle)); }

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (const Handle<Toggle>& h : mToggles)
        if (Toggle* t = h.Get()) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(mToggles.begin(), mToggles.end(), [](const Handle<Toggle>& t) { return t && t->IsOn(); });
}

void ToggleGroup::Start() { ensureValidState(); }

void ToggleGroup::ensureValidState() {
    if (AllowSwitchOff || AnyTogglesOn()) return;
    const std::vector<Toggle*> toggles = Toggles();
    if (!toggles.empty()) toggles.front()->SetIsOn(true);
}

void ToggleGroup::toggleOn(Toggle& on, bool notify) {
    // Past set(): the rule that keeps one toggle on must not stop these.
    for (Toggle* t : Toggles())
        if (t != &on && t->IsOn()) t->apply(false, notify);
}
