#pragma once
// A timer: every TimeFrame seconds of frame time it calls back with the time the call accounts for. The
// first call comes on the first frame after enabling; a long frame gives one call for a whole multiple of
// TimeFrame. A TimeFrame of 0 or less calls every frame with that frame's time.

#include "engine/core/Any.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <functional>

class Node;

class UpdateComponent : public Component {
public:
    using UpdateCallBack = std::function<void(Handle<Node> trans, Any param, float deltaTime)>;

    UpdateCallBack CallBack;
    Any Param;              // handed back unchanged
    float TimeFrame = 0.5f; // seconds between calls

    void OnEnable() override;
    void Update() override;

    static void Reflect(Fields& f) { f.Add("TimeFrame", &UpdateComponent::TimeFrame); }

private:
    float mTimeCount = 0; // seconds towards the next call
};
