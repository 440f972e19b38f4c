// Templates: loading (read, parse, check, pre-parse) and instantiating a 1,000-object template.

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Fields.h"
#include "engine/core/Scene.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// The level text writes Mode as "Run", so the names listed below must keep matching the strings in
// levelText.
enum class Stance { Idle, Run, Shoot };
GAME_ENUM_NAMES(Stance, {"Idle", 0}, {"Run", 1}, {"Shoot", 2})

struct BenchMover : Component {
    // One field for each kind of value the template carries: a number, a vector, a colour, an enum
    // and a reference to another object, so that loading and copying cover all five.
    float Speed = 0;
    Vec3 Dir;
    Rgba Tint;
    Stance Mode = Stance::Idle;
    Handle<Node> Anchor;
    static void Reflect(Fields& f) {
        f.Add("Speed", &BenchMover::Speed);
        f.Add("Dir", &BenchMover::Dir);
        f.Add("Tint", &BenchMover::Tint);
        f.Add("Mode", &BenchMover::Mode);
        f.Add("Anchor", &BenchMover::Anchor);
    }
};
// Adds what BenchMover lacks: a string and a list of references, both of which own heap memory
// once filled.
struct BenchTag : Component {
    std::string Label;
    std::vector<Handle<Node>> Route;
    static void Reflect(Fields& f) {
        f.Add("Label", &BenchTag::Label);
        f.Add("Route", &BenchTag::Route);
    }
};
// Each benchmark calls this first, because the level text refers to the components by these names.
// Google Benchmark may enter a benchmark function several times while it settles on an iteration
// count, so the same registrations are repeated within one process.
void registerProbes() {
    ComponentRegistry::Register<BenchMover>("BenchMover", "bench");
    ComponentRegistry::Register<BenchTag>("BenchTag", "bench");
}

constexpr int kGroups = 37;
constexpr int kPerGroup = 26; // 1 root + 37 groups + 962 members = 1,000 objects

/// A level-like template: groups of figures, each with a mover that points at its group and a tag.
std::string levelText() {
    // Commas go before every element but the first, which keeps both lists valid for any group or
    // member count. Group 3 lands at z = 30; member 7 gets x = 2.5 (7 % 5, then ".5") and z = 1 (7
    // / 5), so members form rows of five.
    std::ostringstream text;
    text << "// generated\n{\"name\": \"Level\", \"children\": [\n";
    for (int g = 0; g < kGroups; ++g) {
        text << (g ? ",\n" : "") << "{\"name\": \"G" << g << "\", \"position\": [0, 0, " << g * 10
             << "], \"children\": [";
        for (int m = 0; m < kPerGroup; ++m) {
            // Member names repeat in every group while group names are unique in the file, so a
            // reference such as "G3" has one possible target.
            text << (m ? "," : "") << "\n  {\"name\": \"M" << m << "\", \"position\": [" << m % 5 << ".5, 0, "
                 << m / 5 << "], \"rotation\": [0, 180, 0], \"components\": ["
                 << "{\"type\": \"BenchMover\", \"fields\": {\"Speed\": 4.5, \"Dir\": [0, 0, 1], "
                 << "\"Tint\": [1, 0.2, 0.2, 1], \"Mode\": \"Run\", \"Anchor\": \"G" << g << "\"}},"
                 << "{\"type\": \"BenchTag\", \"fields\": {\"Label\": \"figure\", \"Route\": [\"G" << g
                 << "\", \"\"]}}]}";
        }
        text << "]}";
    }
    text << "\n]}\n";
    return text.str();
}

/// A scratch assets root holding Levels/Big.json.
struct BigTemplate {
    // The process id keeps two benchmark programs running at once out of each other's files.
    // Within one process the path is the same each time, so only one BigTemplate may exist at a
    // time.
    std::filesystem::path Root =
        std::filesystem::temp_directory_path() / ("bench-assets-" + std::to_string(::getpid()));
    BigTemplate() {
        std::filesystem::create_directories(Root / "Levels");
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete before a benchmark loads it.
        std::ofstream(Root / "Levels" / "Big.json") << levelText();
    }
    ~BigTemplate() { std::filesystem::remove_all(Root); }
};

void BM_LoadTemplate(benchmark::State& state) {
    registerProbes();
    BigTemplate files;
    Scene scene;
    ResourceStore& store = scene.Service<ResourceStore>();
    store.SetRoot(files.Root);
    size_t objects = 0;
    for (auto _ : state) {
        // Clearing is part of the timed work, and it must come before each load, or later passes
        // would measure a cache lookup.
        store.Clear();
        objects = store.Load<ObjectTemplate>("Levels/Big")->ObjectCount();
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["bytes"] =
        static_cast<double>(std::filesystem::file_size(files.Root / "Levels" / "Big.json"));
    // Reports objects per second, using the count from the last load.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(objects));
}
BENCHMARK(BM_LoadTemplate)->Unit(benchmark::kMillisecond);

void BM_InstantiateTemplate(benchmark::State& state) {
    registerProbes();
    BigTemplate files;
    Scene scene;
    ResourceStore& store = scene.Service<ResourceStore>();
    store.SetRoot(files.Root);
    // Loaded once before the loop, so the timing holds no reading or parsing.
    std::shared_ptr<ObjectTemplate> level = store.Load<ObjectTemplate>("Levels/Big");
    for (auto _ : state) {
        SceneObject& instance = level->Instantiate(scene);
        state.PauseTiming();
        // Destroyed with the clock stopped, so only building is timed and each pass starts with a
        // scene of the same size. The instance reference is dead after this.
        scene.DestroyImmediate(instance);
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(level->ObjectCount());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(level->ObjectCount()));
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMillisecond);

void BM_LoadAndInstantiateTemplate(benchmark::State& state) {
    registerProbes();
    BigTemplate files;
    Scene scene;
    ResourceStore& store = scene.Service<ResourceStore>();
    store.SetRoot(files.Root);
    for (auto _ : state) {
        store.Clear();
        SceneObject& instance = store.Load<ObjectTemplate>("Levels/Big")->Instantiate(scene);
        state.PauseTiming();
        scene.DestroyImmediate(instance);
        state.ResumeTiming();
    }
    // No template pointer is kept here, so the count comes from the constants: 1 + 37 + 37 * 26 =
    // 1,000.
    state.SetItemsProcessed(state.iterations() * (1 + kGroups + kGroups * kPerGroup));
}
BENCHMARK(BM_LoadAndInstantiateTemplate)->Unit(benchmark::kMillisecond);

} // namespace
