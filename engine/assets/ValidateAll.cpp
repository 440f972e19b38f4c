#include "engine/assets/ValidateAll.h"

#include <algorithm>
#include <system_error>

AssetProblems ValidateAll(const std::filesystem::path& given, const ResourceStore::DirectoryReader& readDirectory) {
    const std::filesystem::path root = given.empty() ? ResourceStore::DefaultRoot() : given;
    std::error_code error;
    if (!std::filesystem::is_directory(root, error))
        return {{root.string(), "", 0, 0, "the assets root is not a directory"}};

    // A scratch scene: the check must not fill or depend on the running game's caches.
    Scene scratch;
    ResourceStore& store = scratch.Service<ResourceStore>();
    store.SetRoot(root);
    store.SetDirectoryReader(readDirectory);
    AssetProblems all;
    const std::vector<ResourceStore::AssetFile> files = store.ListAssets(&all);
    for (const ResourceStore::AssetFile& file : files) {
        AssetProblems found;
        (void)store.LoadAny(*file.Type, file.Path, found);
        // A file included by others is reported once, in its own file, not again through every includer.
        for (AssetProblem& p : found)
            if (!p.FollowOn && std::find(all.begin(), all.end(), p) == all.end()) all.push_back(std::move(p));
    }
    return all;
}
