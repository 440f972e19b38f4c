#pragma once
// A scroll view: its content node moves inside a viewport as the pointer drags it, glides on after the
// release and slows down, and springs back when it was pulled or glided past an end. Put it on a clip
// viewport (with a graphic there that takes hits, so that drags between the items reach it) and make the
// content a child of that viewport. A press that ends before the event system's drag threshold is a tap on
// the item under it; a longer one drags the content and the item gets no click.
//
// Positions are measured in screen pixels from the content's start: its top edge at the viewport's top, its
// left edge at the viewport's left. Everything follows the frame time, so equal frames play equally.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/UINode.h"
#include "engine/ui/PointerEvents.h"

class ScrollView : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    /// What the content does at its ends: goes on freely, pulls out and springs back, or stops there.
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Handle<UINode> Content;  // the node that moves; required
    Handle<UINode> Viewport; // the window the content shows in; empty: this object's own node
    bool Horizontal = false; // the pointer moves the content sideways
    bool Vertical = true;    // the pointer moves the content up and down
    MovementType Movement = MovementType::Elastic;
    float Elasticity = 0.1f;         // seconds the spring back takes, about
    bool Inertia = true;             // the content glides on after the release
    float DecelerationRate = 0.135f; // share of the glide's speed left after a second (0: stops at once)

    // Position
    /// Per axis, 0 at the content's start (top, left edge) and 1 at its end; below 0 or above 1 while it is
    /// pulled past an end; 0 on an axis along which the content fits in the viewport.
    [[nodiscard]] Vec2 NormalizedPosition() const;
    /// Moves the content to a position (each axis clamped to 0..1) at once and stops its gliding.
    void SetNormalizedPosition(Vec2 position);
    /// The content's speed, pixels per second along the position (positive towards the end).
    [[nodiscard]] Vec2 Velocity() const noexcept { return mVelocity; }
    [[nodiscard]] bool IsDragging() const noexcept { return mDragging; }
    void StopMovement() noexcept { mVelocity = {}; }

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

    static void Reflect(Fields& f);

private:
    /// Where the content is and how far it can go, pixels from its start.
    struct Extent {
        Vec2 Offset;
        Vec2 Max;  // 0 along an axis where the content fits
        Vec2 View; // the viewport's size
    };
    [[nodiscard]] bool extent(Extent& out) const;
    void moveTo(const Extent& now, Vec2 offset);
    [[nodiscard]] bool moves(int axis) const { return axis == 0 ? Horizontal : Vertical; }
    /// Where a pull of the pointer to `raw` puts the content along one axis.
    [[nodiscard]] float pulled(float raw, float max, float view) const;
    /// The pull that shows the content at `shown` (pulled's inverse): a drag starts from there.
    [[nodiscard]] float unpulled(float shown, float max, float view) const;
    void glide(float& offset, float& velocity, float max, float dt) const;

    bool mDragging = false;
    bool mDraggedThisFrame = false; // a drag event moved the content since the last Update
    Vec2 mVelocity;
    Vec2 mDragPointerStart;
    Vec2 mDragOffsetStart; // the pull at the drag's start, before the ends' resistance
    Vec2 mLastDragOffset;
};

GAME_ENUM_NAMES(ScrollView::MovementType, {"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2})
