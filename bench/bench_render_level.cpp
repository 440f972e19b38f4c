// A shipped level played by the autopilot at the portrait screen size, drawn on the machine's GL (headless:
// llvmpipe; the figures we quote run with LP_NUM_THREADS=2 in a Release build). Every frame is timed from the
// pointer feed to the device having drawn it (glFinish), so the rasteriser's threads are inside the figure.
// Counters: the median frame over frames 600 to 1200 and over the boss fight, the renderer's main-thread time
// in the same spans, the CPU time of all threads (which a busy machine does not inflate as it does the
// frame), and draw calls and triangles per frame. The horde (level 6) is measured by the squad's size
// instead: run frames with 150 to 199 figures ("run150") and with 200 or more ("run200"), and the boss fight;
// it plays on the null device until the squad nears 150, since those frames are not measured. The screen's
// samples and the anisotropy in use are counters too: a software rasteriser's budget has neither
// (GAME_DEVICE_BUDGET=gpu measures a GPU's filters on llvmpipe).
//
//     LP_NUM_THREADS=2 build/release/bench/bench_render_level

#include "autoplay/Autopilot.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/SceneRenderer.h"
#include "game/flow/Controller.h"
#include "game/flow/GameManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kFrameLimit = 60 * 120;
constexpr std::size_t kSpanFirst = 600;
constexpr std::size_t kSpanLast = 1200;

struct Sample {
    double FrameMs = 0;
    double CpuMs = 0; // every thread of the process, the rasteriser's included
    double RenderMs = 0;
    int DrawCalls = 0;
    long long Triangles = 0;
    bool Boss = false;
    std::size_t Squad = 0;
};

constexpr int kHordeLevel = 6;
constexpr std::size_t kBig = 150;
constexpr std::size_t kHuge = 200;
constexpr std::size_t kDrawFrom = 120; // the horde's squad size from which the frames are drawn on GL

enum class Span { Run, Run150, Run200, Boss };

bool inSpan(const Sample& s, std::size_t index, Span span) {
    switch (span) {
    case Span::Run:
        return !s.Boss && index >= kSpanFirst && index <= kSpanLast;
    case Span::Run150:
        return !s.Boss && s.Squad >= kBig && s.Squad < kHuge;
    case Span::Run200:
        return !s.Boss && s.Squad >= kHuge;
    case Span::Boss:
        return s.Boss;
    }
    return false;
}

Window* window(std::string& error) {
    static std::string openError;
    static std::unique_ptr<Window> win = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowSettings settings;
        settings.Headless = true;
        return Window::Create(settings, openError);
    }();
    error = openError;
    return win.get();
}

std::filesystem::path assetsRoot() {
    if (const char* env = std::getenv("GAME_ASSETS"); env != nullptr && *env != '\0') {
        return env;
    }
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
}

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

template <class Value> double median(std::vector<Value> values) {
    if (values.empty()) {
        return 0;
    }
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return static_cast<double>(*middle);
}

template <class Pick> double medianOf(const std::vector<Sample>& samples, Span span, Pick pick) {
    std::vector<double> values;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (inSpan(samples[i], i, span)) {
            values.push_back(static_cast<double>(pick(samples[i])));
        }
    }
    return median(std::move(values));
}

/// Plays level `level` once; one sample per frame.
std::vector<Sample> play(int level, Window& win, std::shared_ptr<GlRenderBackend> backend) {
    std::vector<Sample> samples;
    Scene scene;
    scene.SetScreenSize({540, 960});
    scene.Service<ResourceStore>().SetRoot(assetsRoot());
    SceneRenderer& renderer = scene.Service<SceneRenderer>();
    renderer.SetTimed(true);
    const bool horde = level == kHordeLevel;
    renderer.SetBackend(horde ? nullptr : backend);
    scene.Service<ResourceStore>().Load<ObjectTemplate>("Scenes/Game")->Instantiate(scene);
    if (GameManager* manager = GameManager::Instance.Get()) {
        manager->CurLevel = level;
    }
    Autopilot pilot(1);
    samples.reserve(kFrameLimit);
    for (int frame = 0; frame < kFrameLimit && !pilot.Done(); ++frame) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = processCpuMs();
        const std::size_t squad = Controller::Instance ? Controller::Instance->Players.size() : 0;
        if (horde && squad >= kDrawFrom && &renderer.Backend() != backend.get()) {
            renderer.SetBackend(backend);
        }
        const Autopilot::Pointer pointer = pilot.Step();
        Input::Current().FeedPointer(pointer.Held, pointer.Position);
        scene.Frame(kFrame);
        backend->Finish();
        win.SwapBuffers();
        Sample s;
        s.FrameMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        s.CpuMs = processCpuMs() - cpuStart;
        s.RenderMs = renderer.CpuSeconds() * 1000.0;
        s.DrawCalls = backend->Stats().DrawCalls;
        s.Triangles = backend->Stats().Triangles;
        s.Boss = Controller::Instance && Controller::Instance->InBossStage();
        s.Squad = squad;
        samples.push_back(s);
    }
    renderer.SetBackend(nullptr);
    return samples;
}

void BM_PlayLevel(benchmark::State& state) {
    std::string error;
    Window* win = window(error);
    std::shared_ptr<GlRenderBackend> backend = win ? GlRenderBackend::Create(error) : nullptr;
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    backend->SetWindowVisible(false); // as the app's headless display has it
    // Smooth edges as a window asks for them, as far as the device's budget allows (BENCH_MSAA=0: none).
    const char* msaa = std::getenv("BENCH_MSAA");
    const int samples = backend->SetMultisampling(msaa != nullptr ? std::atoi(msaa) : 4);
    Log::SetConsoleEnabled(false);
    std::vector<Sample> frames;
    for (auto _ : state) {
        frames = play(static_cast<int>(state.range(0)), *win, backend);
    }
    Log::SetConsoleEnabled(true);
    const auto frameMs = [](const Sample& s) { return s.FrameMs; };
    const auto renderMs = [](const Sample& s) { return s.RenderMs; };
    const auto cpuMs = [](const Sample& s) { return s.CpuMs; };
    const auto drawCalls = [](const Sample& s) { return s.DrawCalls; };
    const auto triangles = [](const Sample& s) { return s.Triangles; };
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["msaa_samples"] = samples;
    state.counters["anisotropy"] = backend->Anisotropy();
    const bool horde = state.range(0) == kHordeLevel;
    const std::pair<const char*, Span> spans[] = {
        {"run", Span::Run}, {"run150", Span::Run150}, {"run200", Span::Run200}, {"boss", Span::Boss}};
    for (const auto& [name, span] : spans) {
        if ((span == Span::Run) == horde) {
            continue;
        }
        const std::string prefix = name;
        state.counters[prefix + "_frame_ms"] = medianOf(frames, span, frameMs);
        state.counters[prefix + "_render_cpu_ms"] = medianOf(frames, span, renderMs);
        state.counters[prefix + "_all_threads_cpu_ms"] = medianOf(frames, span, cpuMs);
        state.counters[prefix + "_draw_calls"] = medianOf(frames, span, drawCalls);
        state.counters[prefix + "_triangles"] = medianOf(frames, span, triangles);
    }
    if (horde) {
        const auto squad = [](const Sample& s) { return s.Squad; };
        state.counters["boss_squad"] = medianOf(frames, Span::Boss, squad);
    }
}
BENCHMARK(BM_PlayLevel)
    ->Arg(1)
    ->Arg(kHordeLevel)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
