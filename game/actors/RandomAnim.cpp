/*
 * Picks a value and a duration together, then picks again once that duration has passed.
 */
#include "game/actors/RandomAnim.h"

#include "engine/anim/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"

void RandomAnim::pick() {
    mStartTime = Time::RealTime();
    mNeedTime = Time::Rng().Range(4.0f, 8.0f);
    // The upper bound is exclusive for integers: 14 is the highest draw.
    const int value = Time::Rng().Range(4, 15);
    if (Animator* animator = GetSceneObject().GetComponent<Animator>())
        animator->SetInteger("animation", value);
}

void RandomAnim::Update() {
    if (mNeedTime <= Time::RealTime() - mStartTime) pick();
}
