#pragma once
// A button control: calls its listeners on a click while it is enabled and interactable.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/PointerEvents.h"

#include <functional>
#include <vector>

class Button : public Component, public IPointerClickHandler {
public:
    using ClickCall = std::function<void()>;

    bool Interactable = true;

    void AddListener(ClickCall call) { mOnClick.push_back(std::move(call)); }
    void RemoveAllListeners() { mOnClick.clear(); }

    void OnPointerClick(PointerEventData& data) override;

    static void Reflect(Fields& f) { f.Add("Interactable", &Button::Interactable); }

private:
    std::vector<ClickCall> mOnClick;
};
