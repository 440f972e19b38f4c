#include "widgets/ProccessBar.h"

#include "engine/core/ContentError.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

#include <algorithm>

void ProccessBar::OnCreate() {
    Image* image = GetSceneObject().GetComponent<Image>();
    if (!image) {
        ReportContentError(*this, "no Image on the object; nothing is shown");
        return;
    }
    mImg = Handle<Image>(image);
    Value = mOldValue = image->FillAmount();
    mNeedProccessing = false;
}

void ProccessBar::SetProccess(float value) {
    mCurValue = std::clamp(value, 0.0f, 1.0f);
    if (ChangeTime <= 0) {
        // No time to take: the target shows at once and the change ends on the next frame.
        mSpeed = 0;
        Value = mCurValue;
        if (Image* image = mImg.Get()) image->SetFillAmount(Value);
    } else {
        mSpeed = (mCurValue - mOldValue) / ChangeTime;
    }
    mNeedProccessing = true;
}

void ProccessBar::RevertToZero() {
    mOldValue = mCurValue = 0;
    Value = 0;
    mNeedProccessing = false;
    if (Image* image = mImg.Get()) image->SetFillAmount(0);
}

void ProccessBar::Update() {
    if (!mNeedProccessing) return;
    Value += Time::DeltaTime() * mSpeed;
    // A speed of 0 would never carry a value on the far side of the target there: it ends at once.
    const bool reached = mSpeed == 0 || (mOldValue >= mCurValue ? Value <= mCurValue : Value >= mCurValue);
    if (reached) {
        Value = mOldValue = mCurValue;
        mNeedProccessing = false;
        if (CallBack) {
            const OnChangeEndCallBack call = CallBack;
            call(Handle<Node>(GetNode()), Param);
        }
    }
    // After the callback, which may have changed Value.
    if (Image* image = mImg.Get()) image->SetFillAmount(Value);
}
