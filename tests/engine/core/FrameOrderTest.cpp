#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleEmitter.h"
#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A system of a given rank that writes each hook it runs into the scene's probe log.
struct ProbeLog : SceneService {
    std::vector<std::string> Lines;
};

template <SystemRank R> class Probe : public SceneSystem {
public:
    explicit Probe(Scene& scene) : mScene(scene) {}
    [[nodiscard]] SystemRank Rank() const noexcept override { return R; }
    void BeginFrame() override { write("BeginFrame"); }
    void FixedStep() override { write("FixedStep"); }
    void LateUpdate() override { write("LateUpdate"); }
    void UIUpdate() override { write("UIUpdate"); }
    void Render() override { write("Render"); }
    void EndFrame() override { write("EndFrame"); }

private:
    void write(const char* hook) {
        mScene.Service<ProbeLog>().Lines.push_back(std::string(hook) + " " +
                                                   std::to_string(static_cast<int>(R)));
    }
    Scene& mScene;
};

using InputProbe = Probe<SystemRank::Input>;
using AnimatorProbe = Probe<SystemRank::Animators>;
using ParticleProbe = Probe<SystemRank::Particles>;
using LayoutProbe = Probe<SystemRank::UILayout>;
using PointerProbe = Probe<SystemRank::PointerEvents>;

// The same hook lines whatever order the systems were first touched in.
TEST(FrameOrder, SystemsRunByRankNotByTheOrderTheyWereFirstTouched) {
    const std::vector<void (*)(Scene&)> touches = {
        [](Scene& s) { s.Service<InputProbe>(); },    [](Scene& s) { s.Service<AnimatorProbe>(); },
        [](Scene& s) { s.Service<ParticleProbe>(); }, [](Scene& s) { s.Service<LayoutProbe>(); },
        [](Scene& s) { s.Service<PointerProbe>(); },
    };
    const std::vector<std::vector<int>> orders = {{0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}, {2, 0, 4, 1, 3}};
    std::vector<std::string> expected;
    for (const char* hook : {"BeginFrame", "LateUpdate", "UIUpdate", "Render", "EndFrame"}) {
        for (SystemRank r : {SystemRank::Input, SystemRank::Animators, SystemRank::Particles,
                             SystemRank::UILayout, SystemRank::PointerEvents}) {
            expected.push_back(std::string(hook) + " " + std::to_string(static_cast<int>(r)));
        }
    }
    for (const auto& order : orders) {
        SceneRunner run;
        for (int i : order)
            touches[static_cast<size_t>(i)](run.scene());
        // Shorter than a fixed step: no FixedStep lines.
        run.scene().Frame(0.001f);
        EXPECT_EQ(run.scene().Service<ProbeLog>().Lines, expected)
            << "touched in order " << order[0] << order[1] << order[2] << order[3] << order[4];
    }
}

// Made by a system in the middle of a step: a later rank still runs in that step, an earlier one from the
// next step on, and the system that made it is not run again.
template <SystemRank Made> class Maker : public SceneSystem {
public:
    explicit Maker(Scene& scene) : mScene(scene) {}
    [[nodiscard]] SystemRank Rank() const noexcept override { return SystemRank::Particles; }
    void LateUpdate() override {
        mScene.Service<ProbeLog>().Lines.push_back("maker");
        mScene.Service<Probe<Made>>();
    }

private:
    Scene& mScene;
};

TEST(FrameOrder, ASystemMadeDuringAStepRunsInItOnlyWhenItRanksAfterItsMaker) {
    {
        SceneRunner run;
        run.scene().Service<Maker<SystemRank::PointerEvents>>();
        run.scene().Frame(0.001f);
        const std::vector<std::string> expected = {"maker", "LateUpdate 6", "UIUpdate 6", "Render 6",
                                                   "EndFrame 6"};
        EXPECT_EQ(run.scene().Service<ProbeLog>().Lines, expected);
    }
    {
        SceneRunner run;
        run.scene().Service<Maker<SystemRank::Input>>();
        run.scene().Frame(0.001f);
        const std::vector<std::string> expected = {"maker", "UIUpdate 0", "Render 0", "EndFrame 0"};
        EXPECT_EQ(run.scene().Service<ProbeLog>().Lines, expected) << "the maker runs once, Input not yet";
    }
}

} // namespace

namespace {

// The shipped content's dependency: an emitter carried by an animated node emits where this frame's pose put
// it, whichever of the two components the content made first.
TEST(FrameOrder, AnimatorsPoseBeforeParticlesEmitWhateverWasMadeFirst) {
    std::vector<float> xs[2];
    for (const bool emitterFirst : {false, true}) {
        SceneRunner run;
        SceneObject& carrier = run.scene().CreateObject("Carrier");
        auto clip = std::make_shared<AnimationClip>("Slide", false);
        clip->AddTrack("", AnimationClip::Property::LocalPosition, 0, Curve::Linear(0, 0, 1, 60));
        {
            Scene::Batch batch(run.scene());
            const auto addEmitter = [&] {
                auto& emitter = carrier.AddComponent<ParticleEmitter>();
                emitter.StartSpeed = 0;
                emitter.StartLifetime = 10;
                emitter.RateOverTime = 60;
                emitter.Looping = true;
                emitter.PlayOnCreate = true;
            };
            if (emitterFirst) addEmitter();
            auto& animator = carrier.AddComponent<Animator>();
            animator.Values = {0};
            animator.Clips = {clip};
            if (!emitterFirst) addEmitter();
        }
        run.Frames(10);
        for (const ParticleEmitter::Particle& p : carrier.GetComponent<ParticleEmitter>()->Particles())
            xs[emitterFirst].push_back(p.Position.x);
    }
    ASSERT_FALSE(xs[0].empty());
    EXPECT_EQ(xs[0], xs[1]);
}

} // namespace
