/*
 * Checks the life of particles from burst to removal: who starts emitting, how particles move and
 * fade, how many may exist, and when an effect's object goes away. Play makes its burst at once,
 * while PlayOnCreate waits for the first step so that the effect can still be moved. Time advances
 * only through run.Frames at 1/60 s a frame, so expected counts and positions follow from the
 * number of frames.
 */
#include "engine/render/ParticleEmitter.h"
#include "tests/common/SceneRunner.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(ParticleEmitter, PlayWithChildrenStartsEveryEmitterBelowInTheStartColour) {
    SceneRunner run;
    auto& root = run.scene().CreateObject("Blood");
    auto& child = run.scene().CreateObject("Drops", &root.GetNode());
    auto& off = run.scene().CreateObject("Off", &root.GetNode());
    auto& a = root.AddComponent<ParticleEmitter>();
    auto& b = child.AddComponent<ParticleEmitter>();
    auto& c = off.AddComponent<ParticleEmitter>();
    off.SetActive(false);
    for (ParticleEmitter* e : {&a, &b, &c})
        e->StartColor = Rgba::Green();
    a.Play(true);
    EXPECT_TRUE(a.IsEmitting());
    EXPECT_TRUE(b.IsEmitting());
    EXPECT_FALSE(c.IsEmitting()); // inactive objects are not played
    // No frame has run and Burst was not set, so these ten are the default burst, made inside Play
    // itself.
    ASSERT_EQ(b.Particles().size(), 10u);
    for (const auto& p : b.Particles())
        EXPECT_EQ(p.Color, Rgba::Green());
    // b still emits from the first Play, so it has to be stopped before Play(false) can show that
    // it leaves children alone.
    b.Stop(false);
    a.Play(false);
    EXPECT_FALSE(b.IsEmitting());
}

TEST(ParticleEmitter, ParticlesFlyInsideTheConeFadeAndDieAfterTheirLifetime) {
    SceneRunner run;
    auto& o = run.scene().CreateObject("Sparks");
    o.GetNode().SetPosition({1, 2, 3});
    auto& e = o.AddComponent<ParticleEmitter>();
    e.ConeAngle = 20;
    e.StartSpeed = 2;
    e.StartLifetime = 0.5f;
    e.Burst = 30;
    e.Play();
    run.Frames(15); // a quarter second
    ASSERT_EQ(e.Particles().size(), 30u);
    for (const auto& p : e.Particles()) {
        const Vec3 d = p.Position - Vec3(1, 2, 3);
        // Speed 2 for 15/60 s gives a distance of 0.5, so particles start at the node and keep
        // their speed. Half of the 0.5 s lifetime has passed, hence the alpha of 0.5 below.
        EXPECT_NEAR(d.Length(), 0.5f, 1e-3f);
        // A dot product of unit vectors is the cosine of their angle, so this means at most 20
        // degrees away from up. The cone angle is measured from its axis, not across the whole
        // cone.
        EXPECT_GE(Vec3::Dot(d.Normalized(), Vec3::Up()), std::cos(20.0f * math::Deg2Rad) - 1e-4f);
        EXPECT_NEAR(p.Color.a, 0.5f, 1e-3f);
    }
    // 31 frames in all is about 0.517 s, one frame past the lifetime, so rounding cannot leave a
    // particle alive.
    run.Frames(16);
    EXPECT_TRUE(e.Particles().empty());
    EXPECT_FALSE(e.IsAlive());
}

TEST(ParticleEmitter, RateEmitsWhileTheDurationLastsAndNeverBeyondTheCap) {
    SceneRunner run;
    auto& e = run.scene().CreateObject("Smoke").AddComponent<ParticleEmitter>();
    e.Burst = 0;
    // One particle a frame. The half second of emission would make about 30, so the cap of 20 is
    // what stops the count; with a lifetime of 10 s none has died by then.
    e.RateOverTime = 60;
    e.Duration = 0.5f;
    e.StartLifetime = 10;
    e.MaxParticles = 20;
    e.Play();
    run.Frames(10);
    EXPECT_EQ(e.Particles().size(), 10u);
    run.Frames(50);
    EXPECT_EQ(e.Particles().size(), 20u);
    EXPECT_FALSE(e.IsEmitting());
}

TEST(ParticleEmitter, CountsAboveTheLimitAreHeldAtItAndSaidOnce) {
    SceneRunner run;
    LogCapture log;
    auto& e = run.scene().CreateObject("Flood").AddComponent<ParticleEmitter>();
    e.MaxParticles = INT_MAX;
    e.Burst = INT_MAX;
    // Far more per frame than an int can hold, so the amount has to be limited before it is used
    // as a count.
    e.RateOverTime = 1e30f;
    e.StartLifetime = 100;
    e.Looping = true;
    e.Play();
    // Looping keeps the emitter asking for more on later frames, which shows that the message is
    // not repeated.
    run.Frames(3);
    EXPECT_EQ(e.Particles().size(), 10000u);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"ParticleEmitter on 'Flood': MaxParticles 2147483647 is above the "
                                       "limit of 10000; it holds 10000"});
}

// An effect made, then put where it belongs (as the boss's fall does with its burst): the burst starts there,
// for the emitter on the moved node and for one below it, in the frame it was placed.
TEST(ParticleEmitter, PlayOnCreateBurstsWhereTheEffectWasPlacedInThatFrame) {
    SceneRunner run;
    auto& effect = run.scene().CreateObject("Burst");
    auto& spark = run.scene().CreateObject("Spark", &effect.GetNode());
    spark.GetNode().SetLocalPosition({0, 1, 0});
    std::vector<ParticleEmitter*> emitters;
    {
        Scene::Batch batch(run.scene()); // built like an instantiation: created once the tree is whole
        for (SceneObject* o : {&effect, &spark}) {
            auto& e = o->AddComponent<ParticleEmitter>();
            // Set before the batch closes, because creation happens there and that is when the
            // emitter starts.
            e.PlayOnCreate = true;
            // Without speed the particles stay where they were born, so their positions show where
            // the burst took place.
            e.StartSpeed = 0;
            e.Burst = 5;
            emitters.push_back(&e);
        }
    }
    EXPECT_TRUE(emitters[0]->IsEmitting());
    EXPECT_TRUE(emitters[0]->IsAlive()); // nobody removes an effect that has yet to burst
    // Moved after emission began but before the first step. The spark sits 1 above its parent, so
    // it should burst at (40, 1, 300).
    effect.GetNode().SetPosition({40, 0, 300});
    run.Frames(1);
    const Vec3 expected[2] = {{40, 0, 300}, {40, 1, 300}};
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(emitters[i]->Particles().size(), 5u) << i;
        for (const auto& p : emitters[i]->Particles())
            EXPECT_LT(Vec3::Distance(p.Position, expected[i]), 1e-4f) << i;
    }
    // Stopped before its first step, it never bursts.
    ParticleEmitter* late = nullptr;
    {
        Scene::Batch batch(run.scene());
        late = &run.scene().CreateObject("Late").AddComponent<ParticleEmitter>();
        late->PlayOnCreate = true;
    }
    late->Stop();
    run.Frames(1);
    EXPECT_FALSE(late->IsAlive());
}

TEST(ParticleEmitter, EffectObjectRemovesItselfAfterItsLifetime) {
    SceneRunner run;
    auto& o = run.scene().CreateObject("Effect");
    run.scene().CreateObject("Part", &o.GetNode());
    auto& e = o.AddComponent<ParticleEmitter>();
    e.DestroyAfter = 1.0f;
    // The handle can still be asked after the object is gone, when the reference o may no longer
    // be used.
    const Handle<SceneObject> effect(o);
    e.Play();
    // 59 frames are about 0.983 s and 61 are about 1.017 s. Frame 60 falls right on the limit,
    // where rounding could decide either way, so it is not checked.
    run.Frames(59);
    EXPECT_TRUE(effect.IsAlive());
    run.Frames(2);
    EXPECT_FALSE(effect.IsAlive());
    // The child "Part" has no emitter of its own and goes with its parent.
    EXPECT_EQ(run.scene().ObjectCount(), 0u);
}

} // namespace
