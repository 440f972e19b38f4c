/*
 * Each enabling stamps the clock again, so re-enabling restarts the countdown that Update checks.
 */
#include "anim/AutoHide.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

void AutoHide::OnEnable() {
    mStartTime = Time::RealTime();
}

void AutoHide::Update() {
    if (HideTime <= Time::RealTime() - mStartTime) GetScene().Destroy(GetSceneObject());
}
