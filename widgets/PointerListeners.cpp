/*
 * Passes pointer events on to callbacks stored per element. The static setters find or add the
 * listener on a node and overwrite what it held, so each slot has one callback at a time. The
 * event handlers all go through one helper, which ignores empty slots.
 */
#include "widgets/PointerListeners.h"

#include "widgets/FindOrAdd.h"

namespace {
/// Through a copy: the callback may replace itself or destroy the element.
void call(const PointerCallBack& callBack, PointerEventData& data) {
    if (!callBack) return;
    const PointerCallBack copy = callBack;
    // The data itself is passed by reference, so what the callback changes in it is seen by
    // whoever raised the event.
    copy(data);
}
} // namespace

void DragListener::AddCallBack(Node& trans, PointerCallBack onDrag, PointerCallBack onBeginDrag,
                               PointerCallBack onEndDrag) {
    // Setting only onDrag on a later call therefore drops the begin and end callbacks set before.
    DragListener& listener = FindOrAdd<DragListener>(trans);
    listener.OnDragCallBack = std::move(onDrag);
    listener.OnBeginDragCallBack = std::move(onBeginDrag);
    listener.OnEndDragCallBack = std::move(onEndDrag);
}

void DragListener::OnBeginDrag(PointerEventData& data) {
    call(OnBeginDragCallBack, data);
}
void DragListener::OnDrag(PointerEventData& data) {
    call(OnDragCallBack, data);
}
void DragListener::OnEndDrag(PointerEventData& data) {
    call(OnEndDragCallBack, data);
}

void PointerDownListener::SetCallBack(Node& trans, PointerCallBack callBack) {
    FindOrAdd<PointerDownListener>(trans).CallBack = std::move(callBack);
}

void PointerDownListener::OnPointerDown(PointerEventData& data) {
    call(CallBack, data);
}

void PointerUpListener::SetCallBack(Node& trans, PointerCallBack callBack) {
    FindOrAdd<PointerUpListener>(trans).CallBack = std::move(callBack);
}

void PointerUpListener::OnPointerUp(PointerEventData& data) {
    call(CallBack, data);
}
