/*
 * Turns presses, drags and setter calls into a value and shows it by moving the anchors of the
 * fill and the handle. Pointer input becomes a fraction along the slider, then a value between the
 * two bounds, and ends in set(), as the setters do. There the value is clamped and stored and the
 * nodes are moved before listeners are called, so a listener sees the finished state.
 */
#include "engine/ui/Slider.h"

#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>

void Slider::Reflect(Fields& f) {
    f.Add("FillRect", &Slider::FillRect);
    f.Add("HandleRect", &Slider::HandleRect);
    f.Add("Direction", &Slider::Direction);
    f.Add("MinValue", &Slider::MinValue);
    f.Add("MaxValue", &Slider::MaxValue);
    f.Add("WholeNumbers", &Slider::WholeNumbers);
    f.Add("Interactable", &Slider::Interactable);
    f.Add("Value", &Slider::mValue);
}

void Slider::OnCreate() {
    // The designer's value may lie outside the range or between whole numbers.
    mValue = clamped(mValue);
    // Creation places the nodes without going through set(), so no listener is called.
    updateVisuals();
}

float Slider::clamped(float value) const {
    // The bounds may be given in reverse, and std::clamp needs the lower one first.
    const float low = std::min(MinValue, MaxValue);
    const float high = std::max(MinValue, MaxValue);
    // A NaN would pass through std::clamp, and as it never equals itself, set() would see a change
    // every time.
    if (std::isnan(value)) value = low;
    value = std::clamp(value, low, high);
    if (WholeNumbers) value = std::round(value);
    return value;
}

void Slider::SetValue(float value) {
    set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    set(value, false);
}

float Slider::NormalizedValue() const {
    if (MaxValue == MinValue) return 0.0f;
    // Also works with reversed bounds: from 10 down to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    return std::clamp((mValue - MinValue) / (MaxValue - MinValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(MinValue + (MaxValue - MinValue) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::set(float value, bool notify) {
    const float next = clamped(value);
    // Compared after clamping, so pushing further past a bound already reached notifies nobody.
    const bool changed = next != mValue;
    mValue = next;
    // Runs even for an unchanged value, since the public range or direction may have changed since
    // the last call.
    updateVisuals();
    if (!changed || !notify) return;
    // A copy: a listener may add or remove listeners.
    const std::vector<ValueChangedCall> calls = mOnValueChanged;
    for (const ValueChangedCall& call : calls)
        if (call) call(mValue);
}

bool Slider::reversed() const {
    return Direction == SliderDirection::RightToLeft || Direction == SliderDirection::TopToBottom;
}

int Slider::axis() const {
    return Direction == SliderDirection::LeftToRight || Direction == SliderDirection::RightToLeft ? 0 : 1;
}

void Slider::updateVisuals() {
    const float n = NormalizedValue();
    const int a = axis();
    const auto at = [a](Vec2& v) -> float& { return a == 0 ? v.x : v.y; };
    if (UINode* fill = FillRect.Get()) {
        // At 0.25 a reversed fill spans anchors 0.75 to 1, a normal one 0 to 0.25.
        at(fill->AnchorMin) = reversed() ? 1.0f - n : 0.0f;
        at(fill->AnchorMax) = reversed() ? 1.0f : n;
    }
    if (UINode* handle = HandleRect.Get()) {
        const float place = reversed() ? 1.0f - n : n;
        at(handle->AnchorMin) = place;
        at(handle->AnchorMax) = place;
    }
}

void Slider::setFromPointer(Vec2 screenPoint) {
    // The area the handle moves in, else the one the fill stretches in, else the slider itself.
    Rect area;
    if (const UINode* handle = HandleRect.Get())
        area = handle->ParentRect();
    else if (const UINode* fill = FillRect.Get())
        area = fill->ParentRect();
    else if (const UINode* own = GetSceneObject().GetUINode())
        area = own->ScreenRect();
    const int a = axis();
    const float length = a == 0 ? area.width : area.height;
    if (length <= 0) return;
    // With the area at x 100 and 200 wide, a pointer at 150 gives 0.25, or 0.75 when reversed.
    float n = ((a == 0 ? screenPoint.x - area.x : screenPoint.y - area.y)) / length;
    n = std::clamp(n, 0.0f, 1.0f);
    SetNormalizedValue(reversed() ? 1.0f - n : n);
}

void Slider::OnPointerDown(PointerEventData& data) {
    if (Interactable) setFromPointer(data.Position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) {
    data.UseDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& data) {
    if (Interactable) setFromPointer(data.Position);
}
