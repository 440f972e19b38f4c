#include "engine/assets/ValidateAll.h"

#include "engine/assets/AssetLimits.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"

#include <algorithm>
#include <functional>
#include <system_error>
#include <unordered_map>

namespace {
size_t hashOf(const AssetProblem& p) {
    const std::hash<std::string> text;
    size_t h = text(p.File);
    for (const size_t part :
         {text(p.Where), text(p.Reason), std::hash<int>()(p.Line), std::hash<int>()(p.Column)})
        h = h * 1000003 ^ part;
    return h;
}
} // namespace

AssetProblems ValidateAll(const std::filesystem::path& given,
                          const ResourceStore::DirectoryReader& readDirectory) {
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
    // Problems seen, by hash: a search of every earlier problem would make a file of many problems quadratic.
    std::unordered_multimap<size_t, size_t> seen;
    size_t unlisted = 0;
    auto add = [&](AssetProblems found) {
        // A file included by others is reported once, in its own file, not again through every includer.
        for (AssetProblem& p : found) {
            if (p.FollowOn) continue;
            const size_t hash = hashOf(p);
            const auto [from, to] = seen.equal_range(hash);
            if (std::any_of(from, to, [&](const auto& e) { return all[e.second] == p; })) continue;
            if (all.size() == limits::kMaxCheckProblems) {
                ++unlisted;
                continue;
            }
            seen.emplace(hash, all.size());
            all.push_back(std::move(p));
        }
    };
    const std::vector<ResourceStore::AssetFile> files = store.ListAssets(&all);
    if (files.empty()) all.push_back({root.string(), "", 0, 0, "no assets under the assets root"});
    for (const ResourceStore::AssetFile& file : files) {
        // Two files with one resource path: loads read one, and the other would never be looked at.
        if (const std::string read = store.FindFile(*file.Type, file.Path); read != file.File) {
            add({{file.File, "", 0, 0,
                  "never loaded: " + read + " has the same resource path '" + file.Path +
                      "'; rename or remove one of them"}});
            continue;
        }
        AssetProblems found;
        const std::shared_ptr<void> asset = store.LoadAny(*file.Type, file.Path, found);
        if (asset && *file.Type == typeid(ObjectTemplate)) {
            const AssetProblems& unset = static_cast<const ObjectTemplate*>(asset.get())->UnsetRequired();
            found.insert(found.end(), unset.begin(), unset.end());
        }
        add(std::move(found));
        add(ResourceStore::RunCheck(*file.Type, asset.get(), file.File));
    }
    if (unlisted > 0)
        all.push_back({root.string(), "", 0, 0,
                       "\u2026 and " + std::to_string(unlisted) + " more problems, not listed"});
    return all;
}
