#pragma once
// Reports a toggle control's new state each time it changes. It subscribes to the toggle on its own object
// once, on creation; SetToggleCallBack only fills in what each later change reads.

#include "engine/core/Any.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <functional>

class Node;
class Toggle;

class ToggleListener : public Component {
public:
    using OnToggleCallBack = std::function<void(Handle<Node> obj, Any param, bool v)>;

    /// The listener on `trans` (added when missing) takes the callback and parameter.
    static void SetToggleCallBack(Node& trans, OnToggleCallBack callBack, Any param);
    /// Calls the callback as a change to `v` would; the toggle itself is not changed.
    void CallBack(bool v);

    void OnCreate() override;

private:
    OnToggleCallBack mCallBack;
    Any mParam;
    Handle<Toggle> mToggle;
};
