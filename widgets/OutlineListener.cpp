#include "widgets/OutlineListener.h"

#include "engine/core/ContentError.h"
#include "engine/core/Node.h"
#include "widgets/FindOrAdd.h"

void OutlineListener::AddCallBack(Node& trans, OnClickCallBack callBack, Handle<Node> img, Any param) {
    FindOrAdd<OutlineListener>(trans).SetClickEvent(std::move(callBack), std::move(img), std::move(param));
}

void OutlineListener::SetClickEvent(OnClickCallBack callBack, Handle<Node> img, Any param) {
    mParam = std::move(param);
    mOutlineImage = std::move(img);
    mOnClick = std::move(callBack);
}

void OutlineListener::showOutline(bool shown) {
    if (Node* outline = mOutlineImage.Get()) {
        outline->Owner().SetActive(shown);
    } else if (shown) {
        ReportContentError(*this, "mOutlineImage", "is not set; the press shows the scale only");
    }
}

void OutlineListener::OnPointerDown(PointerEventData&) {
    showOutline(true);
    // A press whose look was never undone (a drag took it over) keeps the scale saved before it, so the
    // element does not grow again from its pressed size.
    if (!mIsPressing) mOldScale = GetNode().LocalScale();
    GetNode().SetLocalScale(mOldScale * kPressedScale);
    mIsPressing = true;
}

void OutlineListener::OnPointerExit(PointerEventData&) {
    if (!mIsPressing) return;
    showOutline(false);
    GetNode().SetLocalScale(mOldScale);
    mIsPressing = false;
}

void OutlineListener::OnPointerClick(PointerEventData&) {
    if (mIsPressing) {
        GetNode().SetLocalScale(mOldScale);
        showOutline(false);
        mIsPressing = false;
    }
    if (!mOnClick) return;
    // A copy: the callback may close the window and destroy this element.
    const OnClickCallBack call = mOnClick;
    call(Handle<Node>(GetNode()), mParam);
}
