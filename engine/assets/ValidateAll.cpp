#include "engine/assets/ValidateAll.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"

#include <algorithm>
#include <system_error>

AssetProblems ValidateAll(const std::filesystem::path& given) {
    const std::filesystem::path root = given.empty() ? ResourceStore::DefaultRoot() : given;
    std::error_code error;
    if (!std::filesystem::is_directory(root, error))
        return {{root.string(), "", 0, 0, "the assets root is not a directory"}};

    // A scratch scene: the check must not fill or depend on the running game's caches.
    Scene scratch;
    ResourceStore& store = scratch.Service<ResourceStore>();
    store.SetRoot(root);
    AssetProblems all;
    for (const ResourceStore::AssetFile& file : store.ListAssets()) {
        AssetProblems found;
        const std::shared_ptr<void> asset = store.LoadAny(*file.Type, file.Path, found);
        if (asset && *file.Type == typeid(ObjectTemplate)) {
            const AssetProblems& unset = static_cast<const ObjectTemplate*>(asset.get())->UnsetRequired();
            found.insert(found.end(), unset.begin(), unset.end());
        }
        // A file included by others is reported once, not again through every includer.
        for (AssetProblem& p : found)
            if (std::find(all.begin(), all.end(), p) == all.end()) all.push_back(std::move(p));
    }
    return all;
}
