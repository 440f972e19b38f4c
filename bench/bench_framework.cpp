// The framework's per-frame costs: the scheduler's pass and the UI event system's hit test, with the
// allocations each makes in a steady frame.

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/UINode.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "framework/CoroutineTool.h"
#include "tests/common/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr float kFrame = 1.0f / 60;

void allocationsPerFrame(benchmark::State& state, Scene& scene) {
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = bench::Allocations();
        scene.Frame(kFrame);
        allocations += bench::Allocations() - before;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / state.iterations());
}

// N keyed actions, N tick updates and N frame updates, and N delayed calls waiting (none due).
void BM_SchedulerPass(benchmark::State& state) {
    Scene scene;
    CoroutineTool& tool = CoroutineTool::Instance();
    const int count = static_cast<int>(state.range(0));
    int work = 0;
    for (int i = 0; i < count; ++i) {
        const std::string key = "k" + std::to_string(i);
        tool.StartCoroutine(key, [&work] { ++work; });
        tool.StartUpdate(key, [&work](const Any&) { return ++work < 0; }, nullptr, {});
        tool.StartMonoUpdate(key, [&work](const Any&, const Any&, float) { ++work; }, {}, {});
        tool.CallMethodAfterSeconds([&work](const Any&) { ++work; }, {}, 1e9f);
    }
    for (int i = 0; i < 3; ++i)
        scene.Frame(kFrame);
    allocationsPerFrame(state, scene);
    benchmark::DoNotOptimize(work);
    state.SetItemsProcessed(state.iterations() * count * 4);
}
BENCHMARK(BM_SchedulerPass)->Arg(1000);

// A window's worth of images in a grid, with the pointer held over one of them.
void BM_EventSystemHitTest(benchmark::State& state) {
    Scene scene;
    SceneObject& root = scene.CreateUIObject("Canvas");
    root.GetUINode()->AnchorMin = Vec2(0, 0);
    root.GetUINode()->AnchorMax = Vec2(1, 1);
    root.GetUINode()->SizeDelta = Vec2(0, 0);
    root.AddComponent<Canvas>();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        SceneObject& panel = scene.CreateUIObject("Panel", &root.GetNode());
        UINode& n = *panel.GetUINode();
        n.AnchorMin = n.AnchorMax = n.Pivot = Vec2(0, 0);
        n.AnchoredPosition = Vec2(static_cast<float>(i % 10) * 54, static_cast<float>(i / 10 % 16) * 60);
        n.SizeDelta = Vec2(50, 50);
        scene.CreateUIObject("Icon", &n).AddComponent<Image>();
        panel.AddComponent<Image>();
    }
    Input::Current().FeedPointer(true, Vec2(80, 70));
    for (int i = 0; i < 3; ++i)
        scene.Frame(kFrame);
    allocationsPerFrame(state, scene);
    state.SetItemsProcessed(state.iterations() * count * 2);
}
BENCHMARK(BM_EventSystemHitTest)->Arg(200);

} // namespace
