// One fuzzed file of the kind FUZZ_EXTENSION names, loaded as FUZZ_TYPE through the store beside the shipped
// assets; a font is then laid out as well, which bakes its glyphs.
#include "engine/assets/ResourceStore.h"
#include "engine/core/Scene.h"
#include "fuzz/FuzzAssets.h"
#include FUZZ_HEADER

#include <vector>

namespace {
template <class T> void use(T&) {
}
#ifdef FUZZ_FONT
template <> void use(Font& font) {
    std::vector<GlyphQuad> quads;
    font.Layout("Hello, W0rld! \u00e9\u20ac", TextSettings{}, {0, 0, 200, 50}, quads);
    TextSettings big;
    big.PixelSize = 200;
    font.Layout("Ag", big, {0, 0, 400, 400}, quads);
}
#endif
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzAssets& assets = FuzzAssets::Instance();
    assets.Write(std::string("Fuzz/Input") + FUZZ_EXTENSION, data, size);
    Scene scene(1);
    ResourceStore& store = scene.Service<ResourceStore>();
    store.SetRoot(assets.Root());
    const LoadResult<FUZZ_TYPE> loaded = store.TryLoad<FUZZ_TYPE>("Fuzz/Input");
    if (loaded) use(*loaded.Asset);
    // The deeper look --check takes (a shader compiled offline, say).
    (void)ResourceStore::RunCheck(typeid(FUZZ_TYPE), loaded.Asset.get(), "Fuzz/Input");
    return 0;
}
