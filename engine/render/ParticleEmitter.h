#pragma once
// A particle emitter: CPU simulation of billboard particles in world space, drawn by the scene renderer as
// billboards of RenderMaterial. The scene advances every playing emitter after the components' frame calls.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/render/BillboardSource.h"

#include <memory>
#include <vector>

class ParticleEmitter : public Component, public BillboardSource {
public:
    struct Particle {
        Vec3 Position;
        Vec3 Velocity;
        Rgba Color;
        float Size = 0;
        float Age = 0;      // seconds
        float Lifetime = 0; // seconds
    };

    // Designer fields
    Rgba StartColor = Rgba::White();
    float StartLifetime = 1.0f; // seconds each particle lives
    float StartSpeed = 3.0f;    // units per second
    float StartSize = 0.2f;     // world units
    float Duration = 0.5f;      // seconds of emission per play
    bool Looping = false;
    int Burst = 10;          // particles emitted at once when playing starts
    float RateOverTime = 0;  // particles per second while emitting
    float ConeAngle = 30.0f; // degrees of spread around the node's up
    float Gravity = 0;       // units per second squared, downwards
    int MaxParticles = 64;
    bool FadeOut = true; // alpha falls to 0 over each particle's life
    /// Plays at the first simulation step after creation, from wherever the node stands by then, so an effect
    /// made and then placed in the same frame bursts where it was put.
    bool PlayOnCreate = false;
    /// Seconds of frame time after Play at which the emitter's object removes itself; 0 keeps it.
    float DestroyAfter = 0;
    std::shared_ptr<Material>
        RenderMaterial; // normally of the shader "Particles/Billboard"; none draws nothing

    // Playback
    /// Starts emitting from the beginning; withChildren plays every emitter on active objects below too.
    void Play(bool withChildren = true);
    /// Ends emission; living particles finish their lives.
    void Stop(bool withChildren = true);
    [[nodiscard]] bool IsEmitting() const noexcept { return mEmitting; }
    /// Emitting or with living particles.
    [[nodiscard]] bool IsAlive() const noexcept { return mEmitting || !mParticles.empty(); }
    /// The living particles, in no particular order. Valid until the next simulation step.
    [[nodiscard]] const std::vector<Particle>& Particles() const noexcept { return mParticles; }
    /// One simulation step of `seconds`; the scene calls it every frame with the frame time.
    void Simulate(float seconds);

    // Drawing
    void CollectBillboards(std::vector<Billboard>& out) const override;
    [[nodiscard]] const Material* BillboardMaterial() const override { return RenderMaterial.get(); }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Fields& f);

private:
    void emit(int count);
    /// MaxParticles within the engine's limit; says so once when it is above.
    int capacity();

    std::vector<Particle> mParticles;
    Random mRandom;
    bool mEmitting = false;
    bool mPlayed = false;
    bool mPlayDue = false; // PlayOnCreate's play waits for the first step
    bool mCapReported = false;
    float mTime = 0;      // seconds since Play
    float mEmitCarry = 0; // fractional particles owed by the rate
};
