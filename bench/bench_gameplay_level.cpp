// The shipped game's costs, headless with the null render backend, 1/60 s frames, seed 1, the autopilot
// playing: loading level 1, a frame of level 1 mid-run and in the boss fight (with the heap allocations of
// frames that create no object), the splash painting of a figure dying against a crate, and the frames of
// the horde (level 6) by the size of the squad.

#include "autoplay/Autopilot.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture2D.h"
#include "framework/UIManager.h"
#include "game/actors/PlayerMove.h"
#include "game/flow/Controller.h"
#include "game/flow/GameManager.h"
#include "tests/common/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr uint32_t kSeed = 1;
constexpr int kMidRunFirst = 300; // frames of the run measured mid-run: [first, last)
constexpr int kMidRunLast = 600;
constexpr int kFightPause = 120; // frames from the boss stage's start to the fight proper
constexpr int kFrameLimit = 60 * 90;

std::filesystem::path Assets() {
    if (const char* root = std::getenv("GAME_ASSETS"); root && *root) return root;
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
}

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

/// The game scene as the executable runs it headless, with the autopilot's finger on the screen.
class Run {
public:
    explicit Run(int level = 1) : mScene(std::make_unique<Scene>(kSeed)) {
        mScene->SetScreenSize({540, 960});
        mScene->Service<SceneRenderer>().SetBackend(std::make_shared<NullRenderBackend>());
        ResourceStore& store = mScene->Service<ResourceStore>();
        store.SetRoot(Assets());
        store.Load<ObjectTemplate>("Scenes/Game")->Instantiate(*mScene);
        if (!GameManager::Instance.Get()) throw std::runtime_error("Scenes/Game has no GameManager");
        GameManager::Instance->CurLevel = level; // read when the manager starts, at the first frame
        mPilot = std::make_unique<Autopilot>(1);
    }

    /// Level 1 again from its start in the same, warmed scene, as its window's restart button does it.
    void Replay() {
        GameManager::Instance->Restart();
        for (const char* window : {"FinishUI", "FailUI"})
            if (UIManager::Instance().IsUIOpened(window)) UIManager::Instance().Close(window);
        mPilot = std::make_unique<Autopilot>(1);
        mFrame = 0;
        mBossFrame = -1;
    }

    Scene& GetScene() { return *mScene; }
    [[nodiscard]] int Frame() const noexcept { return mFrame; }
    [[nodiscard]] bool Over() const noexcept { return mPilot->Done() || mFrame >= kFrameLimit; }
    [[nodiscard]] std::size_t Squad() const {
        const Controller* level = Level();
        return level ? level->Players.size() : 0;
    }
    [[nodiscard]] Controller* Level() const {
        Node* root = GameManager::Instance->LevelRoot();
        return root ? root->GetComponent<Controller>() : nullptr;
    }
    [[nodiscard]] bool InBossStage() const {
        const Controller* level = Level();
        return level && level->InBossStage();
    }
    /// Frames into the boss stage; -1 before it.
    [[nodiscard]] int BossFrames() const noexcept { return mBossFrame < 0 ? -1 : mFrame - mBossFrame; }

    /// One frame with the autopilot's pointer; returns the main thread's CPU time in the scene's part of it,
    /// in milliseconds (a busy machine stretches the wall clock, not this).
    double Step() {
        const Autopilot::Pointer p = mPilot->Step();
        Input::Current().FeedPointer(p.Held, p.Position);
        const double start = threadCpuMs();
        mScene->Frame(kFrame);
        const double end = threadCpuMs();
        ++mFrame;
        if (mBossFrame < 0 && InBossStage()) mBossFrame = mFrame;
        return end - start;
    }
    void StepUntil(int frame) {
        while (mFrame < frame && !Over())
            Step();
    }

private:
    std::unique_ptr<Scene> mScene;
    std::unique_ptr<Autopilot> mPilot;
    int mFrame = 0;
    int mBossFrame = -1;
};

/// A frame of a squad of 150 and more, under a name of its own so that a profile can take these frames alone:
/// valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*bigSquadStep*'.
[[gnu::noinline]] double bigSquadStep(Run& run) {
    return run.Step();
}

/// Frames that create no object and what they allocated.
struct SteadyCount {
    long long Frames = 0;
    long long Allocations = 0;
    long long WorstFrame = 0;

    template <class F> void Measure(Scene& scene, F&& frame) {
        const uint64_t created = scene.ObjectsCreated();
        const long long before = bench::Allocations();
        frame();
        const long long made = bench::Allocations() - before;
        if (scene.ObjectsCreated() != created) return;
        ++Frames;
        Allocations += made;
        WorstFrame = std::max(WorstFrame, made);
    }
    void Report(benchmark::State& state) const {
        state.counters["steady_frames"] = static_cast<double>(Frames);
        state.counters["allocs_per_steady_frame"] =
            Frames ? static_cast<double>(Allocations) / static_cast<double>(Frames) : 0.0;
        state.counters["allocs_worst_steady_frame"] = static_cast<double>(WorstFrame);
    }
};

void BM_LoadLevel1(benchmark::State& state) {
    const bool cached = state.range(0) != 0;
    Log::SetConsoleEnabled(false);
    Run run;
    run.Step(); // the manager starts and loads its first level
    GameManager& manager = *GameManager::Instance;
    ResourceStore& store = run.GetScene().Service<ResourceStore>();
    for (auto _ : state) {
        if (!cached) {
            state.PauseTiming();
            store.Clear();
            state.ResumeTiming();
        }
        manager.LoadLevel(1);
        state.PauseTiming();
        run.GetScene().Frame(kFrame); // the previous level goes
        state.ResumeTiming();
    }
    state.SetLabel(cached ? "template cached" : "uncached");
    Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_LoadLevel1)->Arg(1)->Arg(0)->ArgName("cached")->Unit(benchmark::kMillisecond);

/// One frame of level 1 at the frames `reached` accepts; the level starts again when `past` says they are
/// over.
template <class Reached, class Past> void LevelFrames(benchmark::State& state, Reached reached, Past past) {
    Log::SetConsoleEnabled(false);
    Run run;
    auto advance = [&] {
        while (!reached(run)) {
            if (run.Over()) throw std::runtime_error("level 1 ended before the frames to measure");
            run.Step();
        }
    };
    advance();
    SteadyCount steady;
    for (auto _ : state) {
        if (past(run)) {
            state.PauseTiming();
            run.Replay();
            advance();
            state.ResumeTiming();
        }
        steady.Measure(run.GetScene(), [&] { run.Step(); });
    }
    steady.Report(state);
    Log::SetConsoleEnabled(true);
}

void BM_Level1FrameMidRun(benchmark::State& state) {
    LevelFrames(
        state, [](const Run& r) { return r.Frame() >= kMidRunFirst; },
        [](const Run& r) { return r.Frame() >= kMidRunLast || r.InBossStage(); });
}
BENCHMARK(BM_Level1FrameMidRun)->Unit(benchmark::kMicrosecond);

void BM_Level1FrameBossFight(benchmark::State& state) {
    LevelFrames(
        state, [](const Run& r) { return r.BossFrames() >= kFightPause; },
        [](const Run& r) { return r.Over(); }); // the window opens
}
BENCHMARK(BM_Level1FrameBossFight)->Unit(benchmark::kMicrosecond);

/// Level 1 played once to warm the scene, then again from mid-run to its window: the allocations of the
/// frames that create nothing.
void BM_Level1SteadyFrameAllocations(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    SteadyCount steady;
    for (auto _ : state) {
        state.PauseTiming();
        Run run;
        run.StepUntil(kFrameLimit);
        run.Replay();
        run.StepUntil(kMidRunFirst);
        state.ResumeTiming();
        while (!run.Over())
            steady.Measure(run.GetScene(), [&] { run.Step(); });
    }
    steady.Report(state);
    Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_Level1SteadyFrameAllocations)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SplashOnCrate(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Run run;
    run.StepUntil(kMidRunFirst);
    Node* crate = GameManager::Instance->LevelRoot()->Find("Props/Crate1/Box");
    Controller* level = GameManager::Instance->LevelRoot()->GetComponent<Controller>();
    if (!crate || !level || level->Players.empty()) throw std::runtime_error("level 1 has no crate or squad");
    PlayerMove& figure = *level->Players.front()->GetComponent<PlayerMove>();
    MeshRenderer* renderer = crate->GetComponent<MeshRenderer>();
    const auto texture =
        renderer ? std::dynamic_pointer_cast<Texture2D>(renderer->GetMaterial()->GetTexture("_MainTex"))
                 : nullptr;
    if (!texture) throw std::runtime_error("the crate has no texture to splash");
    const std::vector<std::uint8_t> clean(texture->Pixels().begin(), texture->Pixels().end());
    bool painted = false;
    for (auto _ : state) {
        figure.OnCollisionBegin(*crate);
        state.PauseTiming();
        painted = painted || !std::equal(clean.begin(), clean.end(), texture->Pixels().begin());
        figure.GetSceneObject().SetActive(true);
        figure.CurState = PlayerMove::State::Move;
        level->AddPlayer(figure.GetNode());
        run.GetScene().Frame(kFrame); // no pointer: the squad stands; the blood effects go in their time
        state.ResumeTiming();
    }
    if (!painted) state.SkipWithError("the splash missed the crate");
    Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_SplashOnCrate)->Unit(benchmark::kMicrosecond);

/// Level 6 played through once: the median frame (the scene's CPU time, the autopilot's planning outside it)
/// over the run's frames with 150 to 199 figures and with 200 or more, and over the boss fight, with the
/// allocations of the frames that create no object from the squad's first 150 on.
void BM_HordeFrames(benchmark::State& state) {
    constexpr std::size_t kBig = 150;
    constexpr std::size_t kHuge = 200;
    Log::SetConsoleEnabled(false);
    std::vector<double> run150, run200, boss;
    std::size_t bossSquad = 0;
    SteadyCount steady;
    for (auto _ : state) {
        state.PauseTiming();
        Run run(6);
        run150.clear();
        run200.clear();
        boss.clear();
        run150.reserve(kFrameLimit);
        run200.reserve(kFrameLimit);
        boss.reserve(kFrameLimit);
        state.ResumeTiming();
        while (!run.Over()) {
            const std::size_t squad = run.Squad();
            const bool fight = run.InBossStage();
            double ms = 0;
            if (squad >= kBig)
                steady.Measure(run.GetScene(), [&] { ms = bigSquadStep(run); });
            else
                ms = run.Step();
            if (fight) {
                boss.push_back(ms);
                bossSquad = std::max(bossSquad, squad);
            } else if (squad >= kHuge) {
                run200.push_back(ms);
            } else if (squad >= kBig) {
                run150.push_back(ms);
            }
        }
    }
    const auto median = [](std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    state.counters["run150_frames"] = static_cast<double>(run150.size());
    state.counters["run150_frame_ms"] = median(run150);
    state.counters["run200_frames"] = static_cast<double>(run200.size());
    state.counters["run200_frame_ms"] = median(run200);
    state.counters["boss_squad"] = static_cast<double>(bossSquad);
    state.counters["boss_frame_ms"] = median(boss);
    steady.Report(state);
    Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_HordeFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
