// A VerticalList of 1,000 (or 10,000) rows in a scroll view: the CPU cost of a frame's UI while it scrolls
// (the rows' layout, the pointer's hit test and drag, the canvas collecting and ordering what it draws) on a
// backend that only counts what reaches it, and how many rows are drawn: only those the viewport shows; and
// the cost of filling the list, and of clearing and refilling it with the rows it recycles.
//
// Each fails when it measured nothing: without the UI shader (run it where assets/ is, the repository's
// root), with no quads drawn, or with fewer rows than it names.

#include "bench/CountingBackend.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/ClipViewport.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIMaterials.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/common/AllocationCounter.h"
#include "widgets/LineLists.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kRowHeight = 80;
constexpr float kSpacing = 4;

UINode& place(SceneObject& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 size, Vec2 position = {}) {
    UINode& n = *o.GetUINode();
    n.AnchorMin = anchorMin;
    n.AnchorMax = anchorMax;
    n.Pivot = pivot;
    n.SizeDelta = size;
    n.AnchoredPosition = position;
    return n;
}

/// Fills a recycled or new row: its label shows its number (short enough to need no allocation).
void fillRow(Node& made, const Any& n) {
    made.Find("Label")->GetComponent<Text>()->SetText("Row " + std::to_string(std::any_cast<int>(n)));
}

/// A canvas over the 540 x 960 screen with a 500 x 800 scroll view of `rows` rows: a button with a label.
struct ScrollList {
    Scene S;
    std::shared_ptr<bench::CountingBackend> Device = std::make_shared<bench::CountingBackend>();
    ScrollView* View = nullptr;
    VerticalList* List = nullptr;
    Node* Example = nullptr;

    explicit ScrollList(int rows, bool fill = true) {
        S.Service<SceneRenderer>().SetBackend(Device);
        SceneObject& root = S.CreateUIObject("Canvas");
        place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
        root.AddComponent<Canvas>();
        SceneObject& viewport = S.CreateUIObject("Scroll", &root.GetNode());
        place(viewport, {0, 0}, {0, 0}, {0, 0}, {500, 800}, {20, 80});
        viewport.AddComponent<Image>().Color = {0, 0, 0, 0};
        viewport.AddComponent<ClipViewport>();
        View = &viewport.AddComponent<ScrollView>();
        SceneObject& content = S.CreateUIObject("Content", &viewport.GetNode());
        place(content, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0});
        VerticalLayoutGroup& column = content.AddComponent<VerticalLayoutGroup>();
        column.Spacing = kSpacing;
        View->Content = Handle<UINode>(content.GetUINode());

        // The rows are copies of an example under an inactive holder, made by the list.
        SceneObject& holder = S.CreateUIObject("Examples", &root.GetNode());
        holder.SetActive(false);
        SceneObject& row = S.CreateUIObject("Row", &holder.GetNode());
        place(row, {0, 1}, {0, 1}, {0.5f, 0.5f}, {500, kRowHeight});
        row.AddComponent<Image>().Color = {0.16f, 0.26f, 0.42f, 1};
        row.AddComponent<Button>();
        SceneObject& label = S.CreateUIObject("Label", &row.GetNode());
        place(label, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, 0});
        Text& text = label.AddComponent<Text>();
        text.RaycastTarget = false;
        text.FontSize = 24;
        List = &viewport.AddComponent<VerticalList>();
        List->Content = Handle<VerticalLayoutGroup>(column);
        Example = &row.GetNode();
        if (fill) Fill(rows);
    }

    void Fill(int rows) {
        const VerticalList::OnAddChildCallBack callBack = fillRow;
        for (int i = 0; i < rows; ++i)
            List->AddChildWithOutResizeContent(*Example, callBack, i + 1);
        List->ResizeContent();
    }

    /// Why the figures would mean nothing, or null: the UI shader is missing.
    [[nodiscard]] const char* Unusable() {
        const auto& material = S.Service<UIMaterials>().Default();
        return material && material->GetShader()
                   ? nullptr
                   : "the UI shader is missing: run from the folder that holds assets/";
    }
};

/// Fails the benchmark when the list has fewer live rows than `rows`; true when it did.
bool missingRows(benchmark::State& state, const ScrollList& list, int rows) {
    if (static_cast<int>(list.List->Childs().size()) >= rows) return false;
    state.SkipWithError("the list holds fewer rows than the benchmark names");
    return true;
}

void report(benchmark::State& state, const ScrollList& list, long long allocationsBefore) {
    state.counters["quads_drawn"] = static_cast<double>(list.Device->Items);
    state.counters["draws"] = static_cast<double>(list.Device->Draws);
    state.counters["allocs_per_frame"] = static_cast<double>(bench::Allocations() - allocationsBefore) /
                                         static_cast<double>(state.iterations());
    if (list.Device->Items == 0) state.SkipWithError("no quads were drawn");
}

// The pointer holds the list and drags it up and down, ten pixels a frame.
void BM_ScrollListDrag(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    ScrollList list(rows);
    if (const char* why = list.Unusable()) return state.SkipWithError(why);
    if (missingRows(state, list, rows)) return;
    Input& input = list.S.Service<Input>();
    int frame = 0;
    const auto step = [&] {
        const int phase = frame++ % 100;
        const float y = 200.0f + 10.0f * static_cast<float>(phase < 50 ? phase : 100 - phase);
        input.FeedPointer(true, {270, y});
        list.S.Frame(kFrame);
    };
    for (int i = 0; i < 120; ++i)
        step(); // the glyphs are baked, the drag has begun
    const long long before = bench::Allocations();
    for (auto _ : state)
        step();
    report(state, list, before);
}
BENCHMARK(BM_ScrollListDrag)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The list goes from its top to its bottom in ten seconds, the pointer resting over it.
void BM_ScrollListSweep(benchmark::State& state) {
    ScrollList list(1000);
    if (const char* why = list.Unusable()) return state.SkipWithError(why);
    list.S.Service<Input>().FeedPointer(false, {270, 500});
    int frame = 0;
    const auto step = [&] {
        list.View->SetNormalizedPosition({0, static_cast<float>(frame++ % 600) / 600.0f});
        list.S.Frame(kFrame);
    };
    for (int i = 0; i < 600; ++i)
        step(); // every row's glyphs baked
    const long long before = bench::Allocations();
    for (auto _ : state)
        step();
    report(state, list, before);
}
BENCHMARK(BM_ScrollListSweep)->Unit(benchmark::kMicrosecond);

// The canvas's part alone: collecting the 2,000 graphics, dropping those outside the viewport, building and
// ordering the rest; with the argument 0 the viewport does not clip, and every row is built.
void BM_ScrollListCanvas(benchmark::State& state) {
    ScrollList list(1000);
    if (const char* why = list.Unusable()) return state.SkipWithError(why);
    list.View->GetSceneObject().GetComponent<ClipViewport>()->SetEnabled(state.range(0) != 0);
    list.View->SetNormalizedPosition({0, 0.5f});
    list.S.Frame(kFrame);
    CanvasRenderer& canvas = list.S.Service<CanvasRenderer>();
    const long long before = bench::Allocations();
    for (auto _ : state) {
        list.Device->BeginFrame(540, 960);
        canvas.DrawOverlay(*list.Device);
    }
    report(state, list, before);
}
BENCHMARK(BM_ScrollListCanvas)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The first fill of an empty list: every row a new copy of the example.
void BM_ListFirstFill(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    long long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<ScrollList>(rows, false);
        if (const char* why = list->Unusable()) return state.SkipWithError(why);
        const long long before = bench::Allocations();
        state.ResumeTiming();
        list->Fill(rows);
        state.PauseTiming();
        allocations += bench::Allocations() - before;
        if (missingRows(state, *list, rows)) return;
        list.reset();
        state.ResumeTiming();
    }
    state.counters["allocs_per_row"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations() * rows);
}
BENCHMARK(BM_ListFirstFill)->Arg(10000)->Unit(benchmark::kMillisecond);

// Clearing a built list and filling it again: every row is recycled, and nothing should be allocated.
void BM_ListRefill(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    ScrollList list(rows);
    if (const char* why = list.Unusable()) return state.SkipWithError(why);
    list.S.Frame(kFrame); // placed and drawn once, as a list on the screen is
    list.List->ClearChilds();
    list.Fill(rows); // the buffers have grown to the list's size
    const long long before = bench::Allocations();
    for (auto _ : state) {
        list.List->ClearChilds();
        list.Fill(rows);
    }
    state.counters["allocs_per_refill"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
    if (missingRows(state, list, rows)) return;
    list.Device->BeginFrame(540, 960);
    list.S.Frame(kFrame);
    state.counters["quads_drawn"] = static_cast<double>(list.Device->Items);
    if (list.Device->Items == 0) state.SkipWithError("no quads were drawn after the refill");
}
BENCHMARK(BM_ListRefill)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
