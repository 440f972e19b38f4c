#include "tests/common/TempAssets.h"

#include "engine/assets/ResourceStore.h"

#include <fstream>
#include <unistd.h>

TempAssets::TempAssets() {
    static int counter = 0;
    mRoot = std::filesystem::temp_directory_path() /
            ("render_assets_" + std::to_string(getpid()) + "_" + std::to_string(++counter));
    std::filesystem::create_directories(mRoot);
    std::filesystem::copy(ResourceStore::DefaultRoot() / "Shaders", mRoot / "Shaders",
                          std::filesystem::copy_options::recursive);
}

TempAssets::~TempAssets() {
    std::error_code ignored;
    std::filesystem::remove_all(mRoot, ignored);
}

void TempAssets::Write(const std::string& relative, std::string_view text) const {
    Write(relative, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void TempAssets::Write(const std::string& relative, const std::vector<std::uint8_t>& bytes) const {
    const std::filesystem::path file = mRoot / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void TempAssets::Use(Scene& scene) const {
    scene.Service<ResourceStore>().SetRoot(mRoot);
}
