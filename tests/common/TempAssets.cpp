/*
 * Seeds a temporary folder with a recursive copy of the Shaders directory, passes writes on to
 * that folder and makes it the root of a scene's ResourceStore. The folder goes when the
 * TempAssets object does, so keep the object alive while the scene may still load from it.
 */
#include "tests/common/TempAssets.h"

#include "engine/assets/ResourceStore.h"

TempAssets::TempAssets() : mFolder("render_assets") {
    std::filesystem::copy(ResourceStore::DefaultRoot() / "Shaders", mFolder.Root() / "Shaders",
                          std::filesystem::copy_options::recursive);
}

void TempAssets::Write(const std::string& relative, std::string_view text) const {
    (void)mFolder.Write(relative, text);
}

void TempAssets::Write(const std::string& relative, const std::vector<std::uint8_t>& bytes) const {
    (void)mFolder.Write(relative, bytes);
}

void TempAssets::Use(Scene& scene) const {
    scene.Service<ResourceStore>().SetRoot(mFolder.Root());
}
