// A fuzzed template, loaded through the store beside the shipped assets and instantiated into a scene that
// then runs a few frames: the compiler, every component's fields and creation callbacks.
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Scene.h"
#include "fuzz/FuzzAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzAssets& assets = FuzzAssets::Instance();
    assets.Write("Fuzz/Input.json", data, size);
    Scene scene(1);
    ResourceStore& store = scene.Service<ResourceStore>();
    store.SetRoot(assets.Root());
    const LoadResult<ObjectTemplate> loaded = store.TryLoad<ObjectTemplate>("Fuzz/Input");
    if (!loaded) return 0;
    loaded.Asset->Instantiate(scene);
    for (int frame = 0; frame < 3; ++frame)
        scene.Frame(1.0f / 60.0f);
    return 0;
}
