// The widget kit's per-frame cost: a vertical layout group placing its children, and a whole frame of the
// gallery's controls page (every listener, the slider, the progress bar, the growing text box) on the null
// backend, with its heap allocations per steady frame.

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/common/AllocationCounter.h"
#include "widgets/ProccessBar.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

void BM_VerticalLayoutGroup(benchmark::State& state) {
    Scene scene;
    SceneObject& root = scene.CreateUIObject("Root");
    root.AddComponent<Canvas>();
    VerticalLayoutGroup& group = root.AddComponent<VerticalLayoutGroup>();
    group.Spacing = 4;
    for (int i = 0; i < state.range(0); ++i)
        scene.CreateUIObject("Row", &root.GetNode()).GetUINode()->SizeDelta = Vec2(400, 40);
    group.SetLayout();
    const long long before = bench::Allocations();
    for (auto _ : state) {
        group.SetLayout();
        benchmark::ClobberMemory();
    }
    state.counters["allocs_per_layout"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VerticalLayoutGroup)->Arg(10)->Arg(100);

std::filesystem::path assetsRoot() {
    if (const char* root = std::getenv("GAME_ASSETS"); root && *root) return root;
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
}

void BM_ControlsPageFrame(benchmark::State& state) {
    Scene scene;
    ResourceStore& store = scene.Service<ResourceStore>();
    store.SetRoot(assetsRoot());
    SceneObject& page = store.Load<ObjectTemplate>("Prefabs/Gallery/Controls")->Instantiate(scene);
    // A change that keeps running: the bar moves back and forth.
    ProccessBar& bar = *page.GetNode().Find("Column/BarRow/Back/Fill")->GetComponent<ProccessBar>();
    for (int i = 0; i < 120; ++i)
        scene.Frame(1.0f / 60.0f);
    const long long before = bench::Allocations();
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 60 == 0) bar.SetProccess(bar.Value < 0.5f ? 1.0f : 0.0f);
        scene.Frame(1.0f / 60.0f);
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ControlsPageFrame);

} // namespace
