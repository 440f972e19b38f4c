#pragma once
// A slider control: a value between MinValue and MaxValue shown by a fill and a handle. A press sets the
// value to the pointer's place along the slider and dragging follows the pointer at once (no drag threshold).
// The fill is stretched from the start of its parent to the value, the handle sits at the value; both are
// placed through their anchors along the slider's direction, so any image on them draws the control.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/UINode.h"
#include "engine/ui/PointerEvents.h"

#include <functional>
#include <vector>

class Slider : public Component,
               public IPointerDownHandler,
               public IInitializePotentialDragHandler,
               public IDragHandler {
public:
    enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    using ValueChangedCall = std::function<void(float value)>;

    Handle<UINode> FillRect;   // stretched from the start to the value; optional
    Handle<UINode> HandleRect; // placed at the value; its parent is the area the pointer maps to; optional
    SliderDirection Direction = SliderDirection::LeftToRight;
    float MinValue = 0.0f;
    float MaxValue = 1.0f;
    bool WholeNumbers = false; // values round to whole numbers
    bool Interactable = true;  // the pointer sets the value

    // Value
    [[nodiscard]] float Value() const noexcept { return mValue; }
    /// Clamped to the range (and rounded with WholeNumbers); listeners hear of a change.
    void SetValue(float value);
    /// Like SetValue, without telling the listeners.
    void SetValueWithoutNotify(float value);
    /// 0 at MinValue .. 1 at MaxValue (0 when the range is empty).
    [[nodiscard]] float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    // Value-changed event: called with the new value after every change by SetValue or the pointer
    void AddListener(ValueChangedCall call) { mOnValueChanged.push_back(std::move(call)); }
    void RemoveAllListeners() { mOnValueChanged.clear(); }

    void OnCreate() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

    static void Reflect(Fields& f);

private:
    void set(float value, bool notify);
    [[nodiscard]] float clamped(float value) const;
    void updateVisuals();
    void setFromPointer(Vec2 screenPoint);
    [[nodiscard]] bool reversed() const;
    [[nodiscard]] int axis() const;

    float mValue = 0.0f;
    std::vector<ValueChangedCall> mOnValueChanged;
};

GAME_ENUM_NAMES(Slider::SliderDirection, {"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2},
                {"TopToBottom", 3})
