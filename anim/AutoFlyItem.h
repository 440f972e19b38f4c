#pragma once
// One flying item: a hop along two curves (x and y offsets against seconds of real time), then a straight
// flight in frame time towards the target, taking its position anew every frame. The flight ends within
// 100 units of the target, or when a step has carried the item past it; OnEnd then gets the item's node.
// On a UI node the position is its pivot on the screen (pixels); elsewhere the world position.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"

#include <cstdint>
#include <functional>

class AutoFlyItem : public Component {
public:
    enum class State : int32_t { None = 0, Jump = 1, Fly = 2 };
    using OnEndCallBack = std::function<void(Handle<Node> item)>;

    /// A flight ends this close to the target, in the units of the item's space.
    static constexpr float kArriveDistance = 100;

    State CurState = State::None;
    Handle<Node> Target; // where the item flies to
    float Speed = 200;   // units per second of frame time
    OnEndCallBack OnEnd; // called with the item's own node when its flight ends
    ::Curve XJumpCurve;  // x offset of the hop against seconds since it started
    float XJumpScale = 100;
    ::Curve YJumpCurve; // y offset of the hop against seconds
    float YJumpScale = 100;
    float Duration = 1; // length of the hop, seconds of real time

    /// Starts the hop from the current position; the item then flies to whatever Target holds.
    void StartJump();
    void Update() override;

    /// The position the effect moves: a UI node's pivot on the screen (z kept), else the world position.
    [[nodiscard]] static Vec3 PositionOf(const Node& node);
    static void SetPositionOf(Node& node, const Vec3& position);

    static void Reflect(Fields& f);

private:
    void jump();
    void fly();
    void endFlight();

    float mJumpStartTime = 0; // real time
    Vec3 mJumpStartPos;
    float mLastDistance = 0; // on the previous flying frame; -1 before the first
    bool mTargetReported = false;
};

GAME_ENUM_NAMES(AutoFlyItem::State, {"None", 0}, {"Jump", 1}, {"Fly", 2})
