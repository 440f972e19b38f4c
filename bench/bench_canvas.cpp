// The UI canvas's cost per frame for a busy window at the portrait screen size: the CPU side alone
// (collecting, ordering, text layout) on a backend that only counts (the canvas skips the null backend), and
// the whole draw on the machine's GL (llvmpipe when headless).

#include "bench/CountingBackend.h"
#include "engine/core/Scene.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/common/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

SceneObject& rect(Scene& scene, Node& parent, float x, float y, float w, float h) {
    SceneObject& o = scene.CreateUIObject("E", &parent);
    UINode& n = *o.GetUINode();
    n.AnchorMin = n.AnchorMax = n.Pivot = Vec2(0, 0);
    n.AnchoredPosition = Vec2(x, y);
    n.SizeDelta = Vec2(w, h);
    return o;
}

/// A window of `rows` list rows, each an icon, a bar background, a filled bar and a two-line label.
void buildWindow(Scene& scene, int rows) {
    SceneObject& root = scene.CreateUIObject("UIRoot");
    root.GetUINode()->AnchorMin = Vec2(0, 0);
    root.GetUINode()->AnchorMax = Vec2(1, 1);
    root.GetUINode()->SizeDelta = Vec2(0, 0);
    root.AddComponent<Canvas>();
    rect(scene, root.GetNode(), 20, 20, 500, 920).AddComponent<Image>().Color = {0.1f, 0.1f, 0.2f, 0.8f};
    for (int i = 0; i < rows; ++i) {
        const float y = 900.0f - 40.0f * static_cast<float>(i);
        rect(scene, root.GetNode(), 30, y, 30, 30).AddComponent<Image>().Color = {1, 0.8f, 0.2f, 1};
        rect(scene, root.GetNode(), 70, y, 200, 30).AddComponent<Image>().Color = {0.2f, 0.2f, 0.2f, 1};
        Image& bar = rect(scene, root.GetNode(), 70, y, 200, 30).AddComponent<Image>();
        bar.Type = Image::ImageType::Filled;
        bar.SetFillAmount(static_cast<float>(i % 10) / 10.0f);
        bar.Color = {0.2f, 0.9f, 0.3f, 1};
        Text& label = rect(scene, root.GetNode(), 280, y, 230, 36).AddComponent<Text>();
        label.FontSize = 14;
        label.SetText("Level " + std::to_string(i + 1) + ": the squad reached the boss");
    }
}

void BM_CanvasCpu(benchmark::State& state) {
    Scene scene;
    auto backend = std::make_shared<bench::CountingBackend>();
    backend->BeginFrame(540, 960);
    buildWindow(scene, static_cast<int>(state.range(0)));
    CanvasRenderer& canvas = scene.Service<CanvasRenderer>();
    canvas.DrawOverlay(*backend); // bakes the glyphs
    const long long before = bench::Allocations();
    for (auto _ : state)
        canvas.DrawOverlay(*backend);
    state.counters["quads"] = static_cast<double>(canvas.DrawnQuads());
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CanvasCpu)->Arg(5)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_CanvasGl(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    WindowSettings settings;
    settings.Headless = true;
    static std::unique_ptr<Window> window = Window::Create(settings, error);
    static std::shared_ptr<GlRenderBackend> backend = window ? GlRenderBackend::Create(error) : nullptr;
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    Scene scene;
    scene.Service<SceneRenderer>().SetBackend(backend);
    buildWindow(scene, static_cast<int>(state.range(0)));
    scene.Frame(1.0f / 60.0f);
    for (auto _ : state) {
        scene.Frame(1.0f / 60.0f);
        backend->Finish();
    }
    state.counters["draw_calls"] = backend->Stats().DrawCalls;
    state.counters["instances"] = backend->Stats().Instances;
}
BENCHMARK(BM_CanvasGl)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

} // namespace
