#pragma once
// Listeners that hand the raw pointer event data of one kind of event to code: drag begin / drag / drag end,
// pointer down, pointer up. The data is the event system's and lives for the call only.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/PointerEvents.h"

#include <functional>

class Node;

/// Called with the event's data, unread by the listener.
using PointerCallBack = std::function<void(PointerEventData& eventData)>;

class DragListener : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    PointerCallBack OnDragCallBack;
    PointerCallBack OnBeginDragCallBack;
    PointerCallBack OnEndDragCallBack;

    /// The listener on `trans` (added when missing) takes all three; an empty one clears its slot.
    static void AddCallBack(Node& trans, PointerCallBack onDrag, PointerCallBack onBeginDrag,
                            PointerCallBack onEndDrag);

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
};

class PointerDownListener : public Component, public IPointerDownHandler {
public:
    PointerCallBack CallBack;

    /// The listener on `trans` (added when missing) takes the callback.
    static void SetCallBack(Node& trans, PointerCallBack callBack);

    void OnPointerDown(PointerEventData& data) override;
};

/// Hears the release of a press that began on its element, wherever the pointer is then.
class PointerUpListener : public Component, public IPointerUpHandler {
public:
    PointerCallBack CallBack;

    /// The listener on `trans` (added when missing) takes the callback.
    static void SetCallBack(Node& trans, PointerCallBack callBack);

    void OnPointerUp(PointerEventData& data) override;
};
