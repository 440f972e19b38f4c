#include "game/designer/AssetReloader.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/ValidateAll.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace {

/// "Levels/Level1" for "Levels/Level1.json" when an object template is read from it, else empty.
std::string templatePath(const ResourceStore& store, const std::string& file) {
    const size_t dot = file.rfind(".json");
    if (dot == std::string::npos || dot + 5 != file.size() || file.ends_with(".sheet.json")) return {};
    std::string path = file.substr(0, dot);
    return store.FindFile(typeid(ObjectTemplate), path) == file ? path : std::string();
}

} // namespace

AssetReloader::Outcome AssetReloader::Apply(const std::vector<std::string>& given) {
    Outcome out;
    std::vector<std::string> changed;
    for (const std::string& f : given)
        if (ResourceStore::ReadsFile(f)) changed.push_back(f);
    if (changed.empty()) return out;
    const fs::path& root = mStore.Root();
    for (const std::string& file : changed) {
        const std::vector<std::string> affected = FilesAffectedBy(root, {file});
        AssetProblems problems = ValidateFiles(root, affected);
        if (!problems.empty()) {
            mBroken[file] = std::move(problems);
            out.Rejected.push_back(file);
            continue;
        }
        mBroken.erase(file);
        // The file itself, then the templates that include it: they hold a copy of what they include, and
        // rebuild from the fresh one. Assets that refer to a material or texture hold the same object, which
        // takes the new data in place.
        std::error_code error;
        std::vector<std::string> reload;
        if (fs::exists(root / file, error)) reload.push_back(file);
        if (!templatePath(mStore, file).empty())
            for (size_t i = 1; i < affected.size(); ++i)
                if (!templatePath(mStore, affected[i]).empty()) reload.push_back(affected[i]);
        for (const std::string& f : reload) {
            AssetProblems failed;
            if (!mStore.ReloadFile(f, failed)) {
                // Checked a moment ago; a file that changed again since is taken at its own change.
                mBroken[file].insert(mBroken[file].end(), failed.begin(), failed.end());
                continue;
            }
            if (std::find(out.Reloaded.begin(), out.Reloaded.end(), f) != out.Reloaded.end()) continue;
            out.Reloaded.push_back(f);
            if (std::string path = templatePath(mStore, f); !path.empty())
                out.Templates.push_back(std::move(path));
        }
    }
    return out;
}

std::string AssetReloader::Problems() const {
    std::string out;
    for (const auto& [file, problems] : mBroken) {
        if (!out.empty()) out += '\n';
        out += ToString(problems);
    }
    return out;
}
