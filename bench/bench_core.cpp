// The core's per-frame costs: component dispatch, tree copy and destroy, and allocations in a steady frame.

#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "tests/common/AllocationCounter.h"

#include <benchmark/benchmark.h>

namespace {

// Overrides Update with one addition, so a frame over many of these costs little beyond reaching
// them.
struct Spinner : Component {
    float Angle = 0;
    void Update() override { Angle += 1.0f; }
    static void Reflect(Fields& f) { f.Add("Angle", &Spinner::Angle); }
};
// Has no Update, which makes it the idle population in the dispatch benchmark; its handle gives a
// copied tree references to deal with.
struct Marker : Component {
    Handle<Node> Target;
    static void Reflect(Fields& f) { f.Add("Target", &Marker::Target); }
};
// Called at the start of each benchmark, so any of them can run alone; registering the same types
// repeatedly must therefore stay allowed.
void registerProbes() {
    ComponentRegistry::Register<Spinner>("Spinner", "bench");
    ComponentRegistry::Register<Marker>("Marker", "bench");
}

void BM_DispatchUpdate(benchmark::State& state) {
    registerProbes();
    Scene scene;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        scene.CreateObject("S").AddComponent<Spinner>();
    for (int i = 0; i < count; ++i)
        scene.CreateObject("Still").AddComponent<Marker>(); // never visited
    scene.Frame(1.0f / 60);                                 // starts
    for (auto _ : state)
        scene.Frame(1.0f / 60);
    // Counts the Spinners only: with 10000 the scene holds 20000 objects, but an iteration is
    // 10000 items.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DispatchUpdate)->Arg(10000);

// The count includes the root. With 500, nodes 1 to 10 hang from the root, 11 to 20 from node 10,
// and so on down to 491 to 499 at depth 50.
SceneObject& MakeTree(Scene& scene, int count) {
    SceneObject& root = scene.CreateObject("Root");
    Node* parent = &root.GetNode();
    for (int i = 1; i < count; ++i) {
        SceneObject& o = scene.CreateObject("N", parent);
        o.AddComponent<Marker>().Target = Handle<Node>(root.GetNode());
        if (i % 10 == 0) parent = &o.GetNode(); // some depth, mostly breadth
    }
    return root;
}

void BM_CopyAndDestroyTree(benchmark::State& state) {
    registerProbes();
    Scene scene;
    SceneObject& original = MakeTree(scene, static_cast<int>(state.range(0)));
    original.SetActive(false);
    for (auto _ : state) {
        SceneObject& copy = scene.Instantiate(original);
        scene.Destroy(copy);
        // Timed along with the copy, so any work Destroy leaves for the frame is measured too.
        scene.Frame(1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CopyAndDestroyTree)->Arg(500);

void BM_SteadyFrameAllocations(benchmark::State& state) {
    registerProbes();
    Scene scene;
    for (int i = 0; i < 1000; ++i)
        scene.CreateObject("S").AddComponent<Spinner>();
    // Warms up first, keeping the Spinners' start and early buffer growth out of the count.
    for (int i = 0; i < 10; ++i)
        scene.Frame(1.0f / 60);
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = bench::Allocations();
        scene.Frame(1.0f / 60);
        allocations += bench::Allocations() - before;
    }
    // The cast keeps fractions: 5 allocations over 10 frames report 0.5.
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / state.iterations());
}
BENCHMARK(BM_SteadyFrameAllocations);

} // namespace
