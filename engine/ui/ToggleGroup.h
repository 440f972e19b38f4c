#pragma once
// Keeps at most one of its toggles on. Toggles join by naming the group in their Group field and count while
// they are enabled on active objects. Without AllowSwitchOff one of them is always on once the group starts.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <vector>

class Toggle;

class ToggleGroup : public Component {
public:
    bool AllowSwitchOff = false; // the toggle that is on may be switched off, leaving none on

    [[nodiscard]] bool AnyTogglesOn() const;
    /// The toggles that count, in the order they joined.
    [[nodiscard]] std::vector<Toggle*> Toggles() const;

    void Start() override;

    static void Reflect(Fields& f) { f.Add("AllowSwitchOff", &ToggleGroup::AllowSwitchOff); }

private:
    friend class Toggle;
    void registerToggle(Toggle& toggle);
    void unregisterToggle(Toggle& toggle);
    /// Switches every other toggle off.
    void toggleOn(Toggle& on, bool notify);
    void ensureValidState();

    std::vector<Handle<Toggle>> mToggles;
};
