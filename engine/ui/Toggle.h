#pragma once
// A toggle control: on or off, flipped by a click, its graphic (a check mark) drawn only while on. In a
// ToggleGroup, switching one toggle on switches the group's others off.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/PointerEvents.h"

#include <functional>
#include <vector>

class Graphic;
class ToggleGroup;

class Toggle : public Component, public IPointerClickHandler {
public:
    using ValueChangedCall = std::function<void(bool isOn)>;

    Handle<Graphic> Checkmark; // enabled while on; optional
    Handle<ToggleGroup> Group; // optional
    bool Interactable = true;  // clicks flip it

    // State
    [[nodiscard]] bool IsOn() const noexcept { return mIsOn; }
    /// Listeners hear of a change. In a group that allows no switch-off, the last toggle on stays on.
    void SetIsOn(bool on);
    /// Like SetIsOn, without telling the listeners (of this toggle or of the group's others).
    void SetIsOnWithoutNotify(bool on);

    // Value-changed event: called with the new state after every change
    void AddListener(ValueChangedCall call) { mOnValueChanged.push_back(std::move(call)); }
    void RemoveAllListeners() { mOnValueChanged.clear(); }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& data) override;

    static void Reflect(Fields& f);

private:
    friend class ToggleGroup;
    void set(bool on, bool notify);
    void apply(bool on, bool notify);
    void updateCheckmark();

    bool mIsOn = false;
    std::vector<ValueChangedCall> mOnValueChanged;
};
