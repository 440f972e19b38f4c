#include "engine/ui/Button.h"

void Button::OnPointerClick(PointerEventData&) {
    if (!Interactable) return;
    // A copy: a listener may add or remove listeners.
    const std::vector<ClickCall> calls = mOnClick;
    for (const ClickCall& call : calls)
        if (call) call();
}
