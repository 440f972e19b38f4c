#include "widgets/GuideClick.h"

#include "engine/core/ContentError.h"
#include "engine/core/Node.h"
#include "widgets/ClickListener.h"
#include "widgets/FindOrAdd.h"

void GuideClick::AddCallBack(Node& trans, Handle<Node> target, OnClickCallBack callBack, Any param) {
    FindOrAdd<GuideClick>(trans).SetClickEvent(std::move(target), std::move(callBack), std::move(param));
}

void GuideClick::SetClickEvent(Handle<Node> target, OnClickCallBack callBack, Any param) {
    mParam = std::move(param);
    mTarget = std::move(target);
    mOnClick = std::move(callBack);
}

void GuideClick::OnPointerClick(PointerEventData&) {
    if (!mOnClick) return;
    // Copies: either callback may close the window, destroying the guide or the target.
    const OnClickCallBack own = mOnClick;
    const Any ownParam = mParam;
    const Handle<Node> guide(GetNode());
    Node* target = mTarget.Get();
    ClickListener* listener = target ? target->Owner().GetComponentInChildren<ClickListener>() : nullptr;
    if (listener) {
        if (listener->mOnClick) {
            const ClickListener::OnClickCallBack fire = listener->mOnClick;
            fire(Handle<Node>(listener->GetNode()), listener->mParam);
        }
    } else {
        // The guide still does its own part: the player is not left stuck on the guide.
        ReportContentError(*this, (target ? "the target '" + target->Name() + "' has no active ClickListener"
                                          : std::string("the target is not set")) +
                                      "; only the guide's own callback is called");
    }
    own(guide, ownParam);
}
