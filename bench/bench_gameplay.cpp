// Gameplay costs on the test fixtures: a death against a textured obstacle (splash painting included), and
// a frame of a squad firing into a wall with the bullet pool warmed up, with its heap allocations.

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/actors/BaseBullet.h"
#include "game/actors/PlayerMove.h"
#include "game/flow/Controller.h"
#include "tests/common/AllocationCounter.h"
#include "tests/common/TexturedBox.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

constexpr float kFrame = 1.0f / 60;

std::filesystem::path Fixtures() {
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "tests" / "game" / "fixtures";
}

SceneObject& Level(Scene& scene, const char* path) {
    ResourceStore& store = scene.Service<ResourceStore>();
    store.SetRoot(Fixtures());
    return store.Load<ObjectTemplate>(path)->Instantiate(scene);
}

void BM_DeathAgainstATexturedObstacle(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Scene scene;
    SceneObject& level = Level(scene, "Levels/Run");
    SceneObject& wall = scene.CreateObject("Wall");
    wall.GetNode().SetPosition({0, 1, 1});
    wall.GetNode().SetLocalScale({2, 2, 0.5f});
    auto texture = std::make_shared<Texture2D>(256, 256);
    auto material =
        std::make_shared<Material>(*scene.Service<ResourceStore>().Load<Material>("Materials/Blood"));
    material->SetTexture("_MainTex", texture);
    {
        Scene::Batch batch(scene);
        wall.AddComponent<MeshCollider>().SharedMesh = MakeTexturedBox();
        wall.AddComponent<MeshRenderer>().SetSharedMaterial(material);
    }
    scene.Frame(kFrame);
    PlayerMove& figure = *level.GetNode().Find("Squad/A")->GetComponent<PlayerMove>();
    Controller& controller = *level.GetComponent<Controller>();
    for (auto _ : state) {
        figure.OnCollisionBegin(wall.GetNode());
        state.PauseTiming();
        figure.GetSceneObject().SetActive(true);
        figure.CurState = PlayerMove::State::Move;
        controller.AddPlayer(figure.GetNode());
        texture->Fill(Rgba::White());
        scene.Frame(kFrame); // the blood effects go at their lifetime's end
        state.ResumeTiming();
    }
    Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_DeathAgainstATexturedObstacle)->Unit(benchmark::kMicrosecond);

void BM_SquadFiringFrameWarmPool(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Scene scene;
    SceneObject& level = Level(scene, "Levels/Run");
    for (const char* name : {"Squad/A", "Squad/B"})
        level.GetNode().Find(name)->GetComponent<PlayerMove>()->AttackSpeed = 20;
    // An enemy in range behind a wall: the squad fires at it, every shot ends in the wall.
    SceneObject& enemy =
        scene.Service<ResourceStore>().Load<ObjectTemplate>("Actors/Enemy")->Instantiate(scene);
    enemy.GetNode().SetPosition({0, 0, 12});
    SceneObject& wall = scene.CreateObject("Wall");
    wall.GetNode().SetPosition({0, 1, 6});
    wall.AddComponent<BoxCollider>().Size = {20, 6, 1};
    for (int i = 0; i < 600; ++i)
        scene.Frame(kFrame); // warms the pools and every scratch buffer

    long long steadyFrames = 0;
    long long steadyAllocations = 0;
    for (auto _ : state) {
        const size_t objects = scene.ObjectCount();
        const long long before = bench::Allocations();
        scene.Frame(kFrame);
        const long long made = bench::Allocations() - before;
        if (scene.ObjectCount() == objects) { // frames that start a sound object are left out
            ++steadyFrames;
            steadyAllocations += made;
        }
    }
    state.counters["shots_made"] = BaseBullet::BulletPool().Created();
    state.counters["steady_frames"] = static_cast<double>(steadyFrames);
    state.counters["allocs_per_steady_frame"] =
        steadyFrames ? static_cast<double>(steadyAllocations) / static_cast<double>(steadyFrames) : 0.0;
    Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_SquadFiringFrameWarmPool)->Unit(benchmark::kMicrosecond)->Iterations(1200);

} // namespace
