#pragma once
// Pointer events of the UI and the interfaces that components implement to receive them. The event system
// calls a handler only while its component is enabled on an active object.

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

class SceneObject;

/// What the event system knows about the pointer when it sends an event. Transient: valid during the call.
struct PointerEventData {
    Vec2 Position;      ///< pixels, origin lower left
    Vec2 Delta;         ///< movement since the last frame, pixels
    Vec2 PressPosition; ///< where the current press began
    /// The topmost hit graphic's object under the pointer, or empty.
    Handle<SceneObject> PointerEnter;
    /// The object that received the press (down or, failing that, click handler), or empty.
    Handle<SceneObject> PointerPress;
    /// The object that receives drag events of the current press, or empty.
    Handle<SceneObject> PointerDrag;
    bool Dragging = false;
    /// Drags of this press begin only past the event system's threshold; cleared by a drag handler that
    /// follows the pointer from the press on (a slider).
    bool UseDragThreshold = true;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

/// Sent at the release to the object that got the press, wherever the pointer is then.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

/// A press and a release over the same click handler.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};

/// Sent at a press to the object that would receive its drags, before any drag event; it may clear
/// UseDragThreshold.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};

/// Sent once the pointer has moved past the drag threshold while pressed.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
