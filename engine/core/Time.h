#pragma once
// Shortcuts to the current scene's clocks, for game code.

#include "engine/core/Scene.h"

struct Time {
    /// Seconds since the last frame, scaled by the time scale.
    static float DeltaTime() { return Scene::Current().GetClock().DeltaTime(); }
    /// Unscaled seconds since start-up.
    static float RealTime() { return Scene::Current().GetClock().RealTime(); }
    /// Scaled seconds since start-up.
    static float GameTime() { return Scene::Current().GetClock().GameTime(); }
    /// Time of the latest fixed physics step.
    static float PhysicsTime() { return Scene::Current().GetClock().PhysicsTime(); }
    static float TimeScale() { return Scene::Current().GetClock().TimeScale(); }
    static void SetTimeScale(float scale) { Scene::Current().GetClock().SetTimeScale(scale); }
    /// The current scene's seeded generator.
    static Random& Rng() { return Scene::Current().GetRandom(); }
};
