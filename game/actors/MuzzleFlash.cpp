/*
 * Enabling restores full size and visibility; Update then shrinks the node by age until the
 * renderer is switched off.
 */
#include "game/actors/MuzzleFlash.h"

#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

void MuzzleFlash::Reflect(Fields& f) {
    f.Add("Duration", &MuzzleFlash::Duration);
}

void MuzzleFlash::OnEnable() {
    // Taken once, because a reused shot's flash may still be shrunk from its last run.
    if (!mScaleTaken) {
        mScale = GetNode().LocalScale();
        mScaleTaken = true;
    }
    mAge = 0;
    GetNode().SetLocalScale(mScale);
    if (Renderer* renderer = GetSceneObject().GetComponent<Renderer>()) renderer->SetEnabled(true);
}

void MuzzleFlash::Update() {
    Renderer* renderer = GetSceneObject().GetComponent<Renderer>();
    if (!renderer || !renderer->Enabled()) return;
    mAge += Time::DeltaTime();
    // Returning here also keeps a zero Duration out of the division below.
    if (mAge >= Duration) {
        renderer->SetEnabled(false);
        return;
    }
    GetNode().SetLocalScale(mScale * (1.0f - mAge / Duration));
}
