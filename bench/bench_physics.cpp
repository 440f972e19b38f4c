// Collision world under crowd load: moving colliders stepped every frame, and batches of ray casts.

#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/common/AllocationCounter.h"

#include <cstdint>
#include <random>
#include <vector>

namespace {

// Our side's heap blocks through operator new, and Bullet's through its own allocator.
uint64_t allocations() {
    // Both counts are running totals, so callers take one reading before the measured work and
    // subtract it from a later one.
    return uint64_t(bench::Allocations()) + PhysicsWorld::BulletAllocationCount();
}

// Each group is one bit, so groups combine in a mask and ~kShots means every group except bit 4.
constexpr uint32_t kFigures = 1u << 1;
constexpr uint32_t kShots = 1u << 2;
constexpr uint32_t kObstacles = 1u << 3;

// The three vectors run in parallel: index i in each is the same moving body. Static boxes are not
// listed, since nothing moves them after creation.
struct Crowd {
    PhysicsWorld World;
    std::vector<BodyId> Moving;
    std::vector<Vec3> Start;
    std::vector<Vec3> Velocity;
};

// Figures (capsules) and shots (small spheres) over a 60 x 60 field, with static boxes as props.
void fill(Crowd& crowd, int moving) {
    // A fixed seed gives each run the same layout. The draws inside braces happen left to right,
    // so x always comes before z; adding or reordering a draw shifts everything placed after it.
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
        // Odd indices become shots, so 2000 moving bodies are 1000 capsules and 1000 spheres. A
        // shot flies at height 1, close to the capsule's centre at 0.9, so the two can meet.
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
    // Positions are computed from the start rather than accumulated, so they never drift. t runs
    // from 0 to 3.98 and then wraps: at speed 3 a body gets at most 11.94 from its start on an
    // axis, and frame 200 puts it back there.
    auto step = [&crowd](int frame) {
        const float t = static_cast<float>(frame % 200) * 0.02f;
        for (size_t i = 0; i < crowd.Moving.size(); ++i) {
            Pose p;
            p.Position = crowd.Start[i] + crowd.Velocity[i] * t;
            crowd.World.SetPose(crowd.Moving[i], p);
        }
        return crowd.World.Step().size();
    };
    // One full cycle first, so pools and vectors have reached their working size.
    int frame = 0;
    for (; frame < 200; ++frame)
        step(frame);
    // Read after the warm-up, so the growth of that first cycle stays out of allocs/step.
    const uint64_t before = allocations();
    size_t begins = 0;
    size_t touching = 0;
    for (auto _ : state) {
        begins += step(frame++);
        touching += crowd.World.TouchingPairCount();
    }
    const auto steps = static_cast<double>(state.iterations());
    state.counters["touching"] = static_cast<double>(touching) / steps;
    state.counters["begins/step"] = static_cast<double>(begins) / steps;
    state.counters["allocs/step"] = static_cast<double>(allocations() - before) / steps;
}
BENCHMARK(BM_StepMovingColliders)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_Raycasts(benchmark::State& state) {
    Crowd crowd;
    fill(crowd, 2000);
    // The world is stepped once and then left still, so every iteration casts against the same
    // layout.
    crowd.World.Step();
    std::mt19937 random(11);
    std::uniform_real_distribution<float> spread(-30.0f, 30.0f);
    std::vector<RayQuery> rays(static_cast<size_t>(state.range(0)));
    for (RayQuery& r : rays) {
        // Rays start 5 units in front of the field's edge at z = -30 and lean sideways by at most
        // 0.3 per unit of z. A length of 70 crosses the whole field, 10 reaches about 5 units into
        // it, and 3 ends near z = -32, before the edge.
        r.Origin = {spread(random), 1, -35};
        r.Direction = Vec3(spread(random) * 0.01f, 0, 1).Normalized();
        r.MaxDistance = static_cast<float>(state.range(1));
    }
    const uint64_t before = allocations();
    size_t hits = 0;
    for (auto _ : state) {
        for (const RayQuery& r : rays)
            hits += crowd.World.Raycast(r).has_value() ? 1 : 0;
    }
    // Each iteration casts the whole set, so dividing by iterations times rays keeps the hit ratio
    // between 0 and 1.
    const auto casts = static_cast<double>(state.iterations() * rays.size());
    state.counters["hit ratio"] = static_cast<double>(hits) / casts;
    state.counters["allocs/cast"] = static_cast<double>(allocations() - before) / casts;
}
BENCHMARK(BM_Raycasts)->Args({1000, 70})->Args({1000, 10})->Args({1000, 3})->Unit(benchmark::kMillisecond);

// The same crowd as scene objects: nodes moved by game code, bodies synced from them at the fixed step.
void BM_SceneFixedStep(benchmark::State& state) {
    Scene scene;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-30.0f, 30.0f);
    std::uniform_real_distribution<float> speed(-3.0f, 3.0f);
    std::vector<Node*> nodes;
    std::vector<Vec3> start, velocity;
    // Every object here is a capsule figure; the boxes and shots of fill have no counterpart.
    for (int i = 0; i < state.range(0); ++i) {
        SceneObject& o = scene.CreateObject("Figure");
        o.GetNode().SetPosition({spread(random), 0, spread(random)});
        o.AddComponent<Rigidbody>();
        o.AddComponent<CapsuleCollider>().Center = {0, 0.9f, 0};
        nodes.push_back(&o.GetNode());
        start.push_back(o.GetNode().Position());
        velocity.push_back({speed(random), 0, speed(random)});
    }
    Physics& physics = scene.Service<Physics>();
    auto step = [&](int frame) {
        const float t = static_cast<float>(frame % 200) * 0.02f;
        for (size_t i = 0; i < nodes.size(); ++i)
            nodes[i]->SetPosition(start[i] + velocity[i] * t);
        // Physics is stepped directly instead of through a scene frame, so the timing holds only
        // the node moves and the fixed step.
        physics.FixedStep();
    };
    int frame = 0;
    for (; frame < 200; ++frame)
        step(frame);
    const uint64_t before = allocations();
    for (auto _ : state)
        step(frame++);
    const auto steps = static_cast<double>(state.iterations());
    // A single reading after the last step, not an average as in BM_StepMovingColliders, so it
    // depends on where in the 200-frame cycle the run stopped.
    state.counters["touching"] = static_cast<double>(physics.World().TouchingPairCount());
    state.counters["allocs/step"] = static_cast<double>(allocations() - before) / steps;
}
BENCHMARK(BM_SceneFixedStep)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
