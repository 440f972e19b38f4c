/*
 * Collects a clip's tracks and its time-ordered events, widening the automatic length as each one
 * is added.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/core/Assert.h"

#include <algorithm>

AnimationClip& AnimationClip::AddTrack(std::string path, Property target, int axis, Curve values) {
    GAME_ASSERT(axis >= 0 && axis <= 2, "a track animates x, y or z");
    if (!values.Keys().empty()) mAutoLength = std::max(mAutoLength, values.Keys().back().Time);
    mTracks.push_back({std::move(path), target, axis, std::move(values)});
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string function) {
    mAutoLength = std::max(mAutoLength, time);
    // upper_bound lands behind events of equal time, so adding 0.5, 0.3 and 0.5 gives 0.3 first,
    // then both 0.5 in the order added.
    auto at = std::upper_bound(mEvents.begin(), mEvents.end(), time,
                               [](float t, const Event& e) { return t < e.Time; });
    mEvents.insert(at, Event{time, std::move(function)});
    return *this;
}
