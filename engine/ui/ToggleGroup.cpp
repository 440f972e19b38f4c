/*
 * Holds the toggles that have joined and switches the others off when one goes on. Toggles call in
 * when they are enabled, disabled or switched on, and the group answers through Toggle::apply,
 * which skips the group's rules. Only the start-up choice goes through SetIsOn.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/ui/Toggle.h"

#include <algorithm>

void ToggleGroup::registerToggle(Toggle& toggle) {
    const Handle<Toggle> h(toggle);
    if (std::find(mToggles.begin(), mToggles.end(), h) != mToggles.end()) return;
    // Added before the test below, which leaves out the last entry so that the toggle isn't
    // compared with itself.
    mToggles.push_back(h);
    // A toggle that joins on while another is on gives way.
    if (toggle.IsOn() && std::any_of(mToggles.begin(), mToggles.end() - 1,
                                     [](const Handle<Toggle>& t) { return t && t->IsOn(); })) {
        // Silent: the listeners of the joining toggle are not told.
        toggle.apply(false, false);
    }
}

void ToggleGroup::unregisterToggle(Toggle& toggle) {
    std::erase(mToggles, Handle<Toggle>(toggle));
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (const Handle<Toggle>& h : mToggles)
        if (Toggle* t = h.Get()) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(mToggles.begin(), mToggles.end(),
                       [](const Handle<Toggle>& t) { return t && t->IsOn(); });
}

void ToggleGroup::Start() {
    ensureValidState();
}

void ToggleGroup::ensureValidState() {
    if (AllowSwitchOff || AnyTogglesOn()) return;
    const std::vector<Toggle*> toggles = Toggles();
    // The first toggle that joined is chosen, and its listeners hear of it.
    if (!toggles.empty()) toggles.front()->SetIsOn(true);
}

void ToggleGroup::toggleOn(Toggle& on, bool notify) {
    // Past set(): the rule that keeps one toggle on must not stop these.
    for (Toggle* t : Toggles())
        if (t != &on && t->IsOn()) t->apply(false, notify);
}
