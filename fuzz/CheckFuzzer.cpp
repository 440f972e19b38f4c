// --check over a small asset tree whose one template is fuzzed: the walk, every loader it reaches, the
// checks and the report.
#include "engine/assets/ValidateAll.h"
#include "fuzz/FuzzAssets.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// A few files of each kind that templates refer to, not the whole game: each input checks them all.
const fs::path& smallTree() {
    static const fs::path root = [] {
        // Inside the full copy, which goes at exit; the other targets never list it.
        const fs::path from = FuzzAssets::Instance().Root();
        const fs::path to = from / "Fuzz" / "SmallTree";
        fs::remove_all(to);
        for (const char* file :
             {"Prefabs/Bullet.json", "Materials/Crate.mat", "Materials/Stick.mat", "Textures/Crate.png",
              "Shaders/Lit.glsl", "Anims/Stickman/Run.anim", "Audios/Hit.wav"}) {
            fs::create_directories((to / file).parent_path());
            fs::copy_file(from / file, to / file, fs::copy_options::overwrite_existing);
        }
        return to;
    }();
    return root;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& root = smallTree();
    std::ofstream(root / "Input.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    for (const AssetProblem& p : ValidateAll(root))
        (void)p.ToString();
    return 0;
}
