// Collision world under crowd load: moving colliders stepped every frame, and batches of ray casts.

#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr uint32_t kFigures = 1u << 1;
constexpr uint32_t kShots = 1u << 2;
constexpr uint32_t kObstacles = 1u << 3;

struct Crowd {
    PhysicsWorld World;
    std::vector<BodyId> Moving;
    std::vector<Vec3> Start;
    std::vector<Vec3> Velocity;
};

// Figures (capsules) and shots (small spheres) over a 60 x 60 field, with static boxes as props.
void fill(Crowd& crowd, int moving) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-30.0f, 30.0f);
    std::uniform_real_distribution<float> speed(-3.0f, 3.0f);
    for (int i = 0; i < 200; ++i) {
        BodyDesc d;
        d.Shape = ShapeDesc::Box({1, 1, 1});
        d.Placement.Position = {spread(random), 1, spread(random)};
        d.IsStatic = true;
        d.Group = kObstacles;
        crowd.World.CreateBody(d);
    }
    for (int i = 0; i < moving; ++i) {
        const bool shot = i % 2 == 1;
        BodyDesc d;
        d.Shape = shot ? ShapeDesc::Sphere(0.1f) : ShapeDesc::Capsule(0.3f, 1.8f, {0, 0.9f, 0});
        d.Placement.Position = {spread(random), shot ? 1.0f : 0.0f, spread(random)};
        d.IsTrigger = shot;
        d.Group = shot ? kShots : kFigures;
        d.Mask = shot ? ~kShots : collision_groups::All; // shots never meet shots
        crowd.Moving.push_back(crowd.World.CreateBody(d));
        crowd.Start.push_back(d.Placement.Position);
        crowd.Velocity.push_back({speed(random), 0, speed(random)});
    }
}

void BM_StepMovingColliders(benchmark::State& state) {
    Crowd crowd;
    fill(crowd, static_cast<int>(state.range(0)));
    int frame = 0;
    size_t begins = 0;
    for (auto _ : state) {
        const float t = static_cast<float>(frame++ % 200) * 0.02f;
        for (size_t i = 0; i < crowd.Moving.size(); ++i) {
            Pose p;
            p.Position = crowd.Start[i] + crowd.Velocity[i] * t;
            crowd.World.SetPose(crowd.Moving[i], p);
        }
        begins += crowd.World.Step().size();
    }
    state.counters["touching"] = static_cast<double>(crowd.World.TouchingPairCount());
    state.counters["begins/step"] =
        benchmark::Counter(static_cast<double>(begins) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_StepMovingColliders)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_Raycasts(benchmark::State& state) {
    Crowd crowd;
    fill(crowd, 2000);
    crowd.World.Step();
    std::mt19937 random(11);
    std::uniform_real_distribution<float> spread(-30.0f, 30.0f);
    std::vector<RayQuery> rays(static_cast<size_t>(state.range(0)));
    for (RayQuery& r : rays) {
        r.Origin = {spread(random), 1, -35};
        r.Direction = Vec3(spread(random) * 0.01f, 0, 1).Normalized();
        r.MaxDistance = 70;
    }
    size_t hits = 0;
    for (auto _ : state) {
        for (const RayQuery& r : rays) hits += crowd.World.Raycast(r).has_value() ? 1 : 0;
    }
    state.counters["hit ratio"] = benchmark::Counter(
        static_cast<double>(hits) / static_cast<double>(state.iterations() * rays.size()));
}
BENCHMARK(BM_Raycasts)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
