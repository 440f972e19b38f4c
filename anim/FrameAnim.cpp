/*
 * Swaps sprites on a timer that runs only between Play and Stop. OnCreate shows the first sprite
 * without starting the timer, and show looks up the image on each call.
 */
#include "anim/FrameAnim.h"

#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

void FrameAnim::Reflect(Fields& f) {
    f.Add("Sprites", &FrameAnim::Sprites);
    f.Add("TimePerFrame", &FrameAnim::TimePerFrame);
    f.Add("NeedNativeSize", &FrameAnim::NeedNativeSize);
}

void FrameAnim::Play() {
    mIsPlaying = true;
    mTimeCount = 0;
    mIndex = 0;
}

void FrameAnim::OnCreate() {
    show(0);
}

void FrameAnim::Update() {
    if (!mIsPlaying) return;
    // Tested before this frame's time is added: with 0.1 s per sprite and 0.06 s frames, two
    // updates bring the count to 0.12 and the third advances, carrying 0.02.
    if (mTimeCount >= TimePerFrame) {
        // A rate of 0 or less would let the count grow without end: no backlog is kept then.
        mTimeCount = TimePerFrame > 0 ? mTimeCount - TimePerFrame : 0;
        const int last = static_cast<int>(Sprites.size()) - 1;
        // With no sprites last is -1, so >= holds the index at 0.
        mIndex = mIndex >= last ? 0 : mIndex + 1;
        show(mIndex);
    }
    mTimeCount += Time::DeltaTime();
}

void FrameAnim::show(int index) {
    if (index < 0 || index >= static_cast<int>(Sprites.size())) return;
    Image* image = GetNode().GetComponent<Image>();
    if (!image) return;
    image->SetSprite(Sprites[static_cast<size_t>(index)]);
    if (NeedNativeSize) image->SetNativeSize();
}
