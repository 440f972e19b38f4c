/*
 * Simulates billboard particles on the CPU and hands them to the scene renderer. An enabled
 * emitter is registered with two scene services: a simulator that steps it with the frame time,
 * and the renderer that collects its billboards. Play resets the clock, reseeds the generator and
 * emits the burst. A step first ages and moves the living particles, then emits what the rate owes
 * and handles the end of the duration. Bursts and rate both add particles through emit, which
 * holds the total to capacity().
 */
#include "engine/render/ParticleEmitter.h"

#include "engine/assets/AssetLimits.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/UpdateList.h"
#include "engine/render/Material.h"
#include "engine/render/SceneRenderer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// Steps every enabled emitter once per frame, after the components' frame calls.
class ParticleSimulator : public SceneSystem {
public:
    explicit ParticleSimulator(Scene& scene) : mScene(scene) {}

    void Add(ParticleEmitter& e) { mEmitters.Add(e); }
    void Remove(ParticleEmitter& e) { mEmitters.Remove(e); }

    [[nodiscard]] SystemRank Rank() const noexcept override { return SystemRank::Particles; }
    void LateUpdate() override {
        const float dt = mScene.GetClock().DeltaTime();
        mEmitters.ForEach([dt](ParticleEmitter& e) { e.Simulate(dt); });
    }

private:
    Scene& mScene;
    UpdateList<ParticleEmitter> mEmitters;
};

// Gives the raw bit pattern rather than a rounded number, so positions a fraction apart, such as
// 1.0 and 1.25, still seed differently.
uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}
} // namespace

void ParticleEmitter::Reflect(Fields& f) {
    f.Add("StartColor", &ParticleEmitter::StartColor);
    f.Add("StartLifetime", &ParticleEmitter::StartLifetime);
    f.Add("StartSpeed", &ParticleEmitter::StartSpeed);
    f.Add("StartSize", &ParticleEmitter::StartSize);
    f.Add("Duration", &ParticleEmitter::Duration);
    f.Add("Looping", &ParticleEmitter::Looping);
    f.Add("Burst", &ParticleEmitter::Burst).Range(0, limits::kMaxParticles);
    f.Add("RateOverTime", &ParticleEmitter::RateOverTime);
    f.Add("ConeAngle", &ParticleEmitter::ConeAngle);
    f.Add("Gravity", &ParticleEmitter::Gravity);
    f.Add("MaxParticles", &ParticleEmitter::MaxParticles).Range(0, limits::kMaxParticles);
    f.Add("FadeOut", &ParticleEmitter::FadeOut);
    f.Add("PlayOnCreate", &ParticleEmitter::PlayOnCreate);
    f.Add("DestroyAfter", &ParticleEmitter::DestroyAfter);
    f.Add("RenderMaterial", &ParticleEmitter::RenderMaterial);
}

void ParticleEmitter::OnCreate() {
    if (!PlayOnCreate) return;
    // Counts as playing from now on; the burst itself waits until the maker of the effect has placed it.
    mPlayDue = true;
    mEmitting = true;
    mPlayed = true;
}

void ParticleEmitter::OnEnable() {
    GetScene().Service<ParticleSimulator>().Add(*this);
    GetScene().Service<SceneRenderer>().AddBillboards(*this);
}

void ParticleEmitter::OnDisable() {
    // Either service may be absent here, so both lookups are checked for null.
    if (auto* sim = GetScene().FindService<ParticleSimulator>()) sim->Remove(*this);
    if (auto* renderer = GetScene().FindService<SceneRenderer>()) renderer->RemoveBillboards(*this);
}

void ParticleEmitter::CollectBillboards(std::vector<Billboard>& out) const {
    for (const Particle& p : mParticles)
        out.push_back({p.Position, p.Size, 0.0f, p.Color});
}

void ParticleEmitter::Play(bool withChildren) {
    if (withChildren) {
        // The list already reaches the whole subtree, so each emitter found plays without its own
        // children; otherwise deeper ones would restart repeatedly.
        for (ParticleEmitter* e : GetSceneObject().GetComponentsInChildren<ParticleEmitter>())
            if (e != this) e->Play(false);
    }
    mPlayDue = false;
    // Particles left from an earlier play stay and take up room: with 60 alive and a capacity of
    // 64, a burst of 10 adds only 4.
    mParticles.reserve(static_cast<size_t>(capacity()));
    // Seeded from where it plays: effects differ from place to place yet repeat exactly, and the scene's
    // generator that gameplay draws from is left alone.
    const Vec3 p = GetNode().Position();
    mRandom.Seed(Bits(p.x) * 73856093u ^ Bits(p.y) * 19349663u ^ Bits(p.z) * 83492791u);
    mEmitting = true;
    mPlayed = true;
    mTime = 0;
    mEmitCarry = 0;
    emit(Burst);
}

int ParticleEmitter::capacity() {
    // A negative MaxParticles counts as 0, so nothing is emitted.
    if (MaxParticles <= limits::kMaxParticles) return std::max(MaxParticles, 0);
    if (!mCapReported)
        Log::Error(fmt::format(
            "ParticleEmitter on '{}': MaxParticles {} is above the limit of {}; it holds {}",
            SafeText(GetSceneObject().Name()), MaxParticles, limits::kMaxParticles, limits::kMaxParticles));
    mCapReported = true;
    return limits::kMaxParticles;
}

void ParticleEmitter::Stop(bool withChildren) {
    if (withChildren) {
        for (ParticleEmitter* e : GetSceneObject().GetComponentsInChildren<ParticleEmitter>())
            if (e != this) e->Stop(false);
    }
    // Cancels a PlayOnCreate start that is still waiting, which the next step would otherwise
    // carry out. mPlayed stays set, so steps go on ageing the living particles and counting
    // towards DestroyAfter.
    mPlayDue = false;
    mEmitting = false;
}

void ParticleEmitter::emit(int count) {
    const Vec3 origin = GetNode().Position();
    const Quat toWorld = GetNode().Rotation();
    const float spread = std::clamp(ConeAngle, 0.0f, 180.0f) * math::Deg2Rad;
    const int cap = capacity();
    for (int i = 0; i < count && static_cast<int>(mParticles.size()) < cap; ++i) {
        // A direction inside the cone around local up, uniform over the cap's area.
        const float cosMax = std::cos(spread);
        // Equal slices of height on a unit sphere have equal area, so an evenly drawn z spreads
        // directions evenly. A ConeAngle of 30 draws z from about 0.866 to 1, 0 gives straight up,
        // and 180 the whole sphere.
        const float z = mRandom.Range(cosMax, 1.0f);
        const float phi = mRandom.Range(0.0f, 2.0f * math::Pi);
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const Vec3 local{r * std::cos(phi), z, r * std::sin(phi)};
        Particle particle;
        particle.Position = origin;
        particle.Velocity = Vec3(toWorld * glm::vec3(local)) * StartSpeed;
        particle.Color = StartColor;
        particle.Size = StartSize;
        particle.Lifetime = StartLifetime;
        mParticles.push_back(particle);
    }
}

void ParticleEmitter::Simulate(float seconds) {
    // Play clears mPlayDue, so this happens once; the burst it emits is then aged and moved by
    // this same step.
    if (mPlayDue) Play(false);
    if (!mPlayed) return;
    mTime += seconds;
    for (size_t i = 0; i < mParticles.size();) {
        Particle& p = mParticles[i];
        p.Age += seconds;
        if (p.Age >= p.Lifetime) {
            // The last particle fills the gap, which avoids shifting the rest but changes their
            // order. The index stays put because the particle moved in has not been stepped yet.
            p = mParticles.back();
            mParticles.pop_back();
            continue;
        }
        p.Velocity.y -= Gravity * seconds;
        p.Position += p.Velocity * seconds;
        // Lifetime is above 0 here because Age has not reached it, so the division holds. Alpha is
        // worked out afresh from StartColor: 0.8 at the start is 0.4 at half life.
        if (FadeOut) p.Color.a = StartColor.a * (1.0f - p.Age / p.Lifetime);
        ++i;
    }
    if (mEmitting) {
        if (RateOverTime > 0) {
            // Never owes more than it can hold, so a huge rate cannot overflow the count.
            mEmitCarry = std::min(mEmitCarry + RateOverTime * seconds, static_cast<float>(capacity()));
            // Only whole particles are emitted and the fraction is kept. At 10 per second and
            // steps of 0.016 s the carry grows by 0.16, so the seventh step reaches 1.12, emits
            // one and keeps 0.12.
            const int due = static_cast<int>(mEmitCarry);
            mEmitCarry -= static_cast<float>(due);
            emit(due);
        }
        if (mTime >= Duration) {
            // Subtracting Duration keeps the overshoot, so loops do not drift: 0.51 s into a 0.5 s
            // loop becomes 0.01. A Duration of 0 ends emission even when looping, as it would
            // otherwise burst at every step.
            if (Looping && Duration > 0) {
                mTime -= Duration;
                emit(Burst);
            } else {
                mEmitting = false;
            }
        }
    }
    if (DestroyAfter > 0 && mTime >= DestroyAfter && !GetSceneObject().IsDestroying())
        GetScene().Destroy(GetSceneObject());
}
