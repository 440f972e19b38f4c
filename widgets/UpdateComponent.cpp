#include "widgets/UpdateComponent.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"

#include <cmath>

void UpdateComponent::OnEnable() {
    mTimeCount = TimeFrame;
}

void UpdateComponent::Update() {
    const float frame = Time::DeltaTime();
    float elapsed = frame;
    if (TimeFrame <= 0) {
        // No period to divide by: every frame reports its own time and nothing is carried over.
        mTimeCount = 0;
    } else {
        mTimeCount += frame;
        if (mTimeCount < TimeFrame) return;
        elapsed = std::floor(mTimeCount / TimeFrame) * TimeFrame;
        mTimeCount -= elapsed;
    }
    if (!CallBack) return;
    const UpdateCallBack call = CallBack;
    call(Handle<Node>(GetNode()), Param, elapsed);
}
