/*
 * Adds up frame time and shows the next sprite when an interval is full. Start resets the counters
 * and looks up the image once; show uses that stored handle.
 */
#include "anim/Frame.h"

#include "engine/core/ContentError.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

void Frame::Reflect(Fields& f) {
    f.Add("Frames", &Frame::Frames);
    f.Add("FramePerSecond", &Frame::FramePerSecond);
    f.Add("Loop", &Frame::Loop);
}

void Frame::Start() {
    mTimeCount = 0;
    mIndex = 0;
    mImg = Handle<Image>(GetNode().GetComponent<Image>());
    if (!mImg) ReportContentError(*this, "its object has no Image to show the frames on");
    show(0);
}

void Frame::Update() {
    // Keeps a zero rate out of the division below; the negated form also stops NaN.
    if (!(FramePerSecond > 0)) return;
    const float interval = 1.0f / FramePerSecond;
    mTimeCount += Time::DeltaTime();
    if (mTimeCount < interval) return;
    const int count = static_cast<int>(Frames.size());
    if (mIndex < count - 1) {
        show(++mIndex);
    } else if (Loop && count > 0) {
        mIndex = 0;
        show(0);
    }
    // Subtracted, not zeroed, to keep the remainder: at 10 frames a second, 0.13 s leaves 0.03 s.
    mTimeCount -= interval;
}

void Frame::show(int index) {
    Image* image = mImg.Get();
    if (!image || index < 0 || index >= static_cast<int>(Frames.size())) return;
    image->SetSprite(Frames[static_cast<size_t>(index)]);
}
