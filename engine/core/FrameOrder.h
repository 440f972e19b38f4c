#pragma once
// The order of a frame, in one place: the steps Scene::Frame runs, and the rank of every scene system, which
// orders the systems within each step whatever order their services were first touched in (and so whatever
// content was loaded first). docs/frame-order.md explains the choices.

#include <cstdint>

/// Scene systems, in the order they run within a step. A new system takes a rank here.
enum class SystemRank : std::uint8_t {
    Input,         // BeginFrame: the pointer state fed since the last frame becomes this frame's
    Audio,         // BeginFrame: the device's clock follows the scene's real time
    Physics,       // FixedStep
    Animators,     // LateUpdate: clips write their values first, so emitters simulate with this frame's
    Particles,     // LateUpdate
    UILayout,      // UIUpdate: layout groups place their children, before pointer hits and drawing
    PointerEvents, // UIUpdate: the pointer is tested against the placed UI
    Rendering,     // Render, then EndFrame
};

/// The steps of a frame.
enum class FrameStep : std::uint8_t {
    SystemsBeginFrame,  // systems' BeginFrame (input)
    FixedSteps,         // the fixed physics steps due this frame: time advances, then systems' FixedStep
    Starts,             // Start of components that have not started
    Updates,            // Update of every active, enabled component that overrides it, in creation order
    Routines,           // routines whose wait has elapsed
    SystemsLateUpdate,  // systems' LateUpdate (animators, particles)
    SystemsUIUpdate,    // systems' UIUpdate (layout, then pointer events)
    SystemsRender,      // systems' Render
    EndOfFrameRoutines, // routines waiting for the end of the frame: the UI is placed and drawn
    SystemsEndFrame,    // systems' EndFrame (the frame is shown)
    Destroys,           // deferred destroys
};

inline constexpr FrameStep kFrameOrder[] = {
    FrameStep::SystemsBeginFrame, FrameStep::FixedSteps,    FrameStep::Starts,
    FrameStep::Updates,           FrameStep::Routines,      FrameStep::SystemsLateUpdate,
    FrameStep::SystemsUIUpdate,   FrameStep::SystemsRender, FrameStep::EndOfFrameRoutines,
    FrameStep::SystemsEndFrame,   FrameStep::Destroys,
};
