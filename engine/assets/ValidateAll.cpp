#include "engine/assets/ValidateAll.h"

#include "engine/assets/AssetLimits.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/internal/JsonLocate.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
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

namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& file) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    if (error || size > limits::MaxFileBytes(file.extension().string())) return {};
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Problems known only by JSON path get the line and column where the path starts.
void locate(const fs::path& root, AssetProblems& problems) {
    std::map<std::string, std::string> texts;
    for (AssetProblem& p : problems) {
        if (p.Line > 0 || p.Where.empty() || p.Where[0] != '$') continue;
        auto [it, added] = texts.try_emplace(p.File);
        if (added) it->second = readText(root / p.File);
        const TextPosition at = LocateJsonPath(it->second, p.Where);
        p.Line = at.Line;
        p.Column = at.Column;
    }
}

AssetProblems check(const fs::path& root, const ResourceStore::DirectoryReader& readDirectory,
                    const std::set<std::string>* only) {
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
    const std::vector<ResourceStore::AssetFile> files = store.ListAssets(only ? nullptr : &all);
    if (files.empty() && !only) all.push_back({root.string(), "", 0, 0, "no assets under the assets root"});
    for (const ResourceStore::AssetFile& file : files) {
        if (only && !only->contains(file.File)) continue;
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
    locate(root, all);
    if (unlisted > 0)
        all.push_back({root.string(), "", 0, 0,
                       "\u2026 and " + std::to_string(unlisted) + " more problems, not listed"});
    return all;
}

bool pathChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '/' || c == '-' || c == '.';
}

/// True when `text` names `name` as a whole resource path (a part "#3" may follow).
bool names(const std::string& text, const std::string& name) {
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        const size_t end = at + name.size();
        const bool before = at == 0 || !pathChar(text[at - 1]);
        // A '.' after the name is an extension or a sentence: only the end of a word counts.
        const bool after = end == text.size() || !pathChar(text[end]) ||
                           (text[end] == '.' && (end + 1 == text.size() || !pathChar(text[end + 1])));
        if (before && after) return true;
    }
    return false;
}

} // namespace

AssetProblems ValidateAll(const fs::path& given, const ResourceStore::DirectoryReader& readDirectory) {
    const fs::path root = given.empty() ? ResourceStore::DefaultRoot() : given;
    std::error_code error;
    if (!fs::is_directory(root, error))
        return {{root.string(), "", 0, 0, "the assets root is not a directory"}};
    return check(root, readDirectory, nullptr);
}

AssetProblems ValidateFiles(const fs::path& root, const std::vector<std::string>& files) {
    const std::set<std::string> only(files.begin(), files.end());
    return check(root, {}, &only);
}

std::vector<std::string> FilesAffectedBy(const fs::path& root, const std::vector<std::string>& changed) {
    Scene scratch;
    ResourceStore& store = scratch.Service<ResourceStore>();
    store.SetRoot(root);
    // Texts of the files that can refer to others (templates, materials, clips, sheets): small, read once.
    std::vector<std::pair<std::string, std::string>> texts;
    std::set<std::string> listed;
    for (const ResourceStore::AssetFile& f : store.ListAssets()) {
        if (!listed.insert(f.File).second) continue;
        const std::string ext = fs::path(f.File).extension().string();
        if (ext == ".json" || ext == ".mat" || ext == ".anim")
            texts.emplace_back(f.File, readText(root / f.File));
    }
    // What a file is referred to by: its resource path, and a shader also by its name below Shaders/.
    auto namesOf = [](const std::string& file) {
        std::string path = file;
        if (const size_t sheet = path.rfind(".sheet.json");
            sheet != std::string::npos && sheet + 11 == path.size())
            path.resize(sheet);
        else if (const size_t dot = path.rfind('.');
                 dot != std::string::npos && path.find('/', dot) == std::string::npos)
            path.resize(dot);
        std::vector<std::string> out{path};
        if (path.rfind("Shaders/", 0) == 0) out.push_back(path.substr(8));
        return out;
    };
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (const std::string& f : changed)
        if (seen.insert(f).second) out.push_back(f);
    for (size_t i = 0; i < out.size(); ++i) {
        const std::vector<std::string> wanted = namesOf(out[i]);
        for (const auto& [file, text] : texts) {
            if (seen.contains(file)) continue;
            // A structured binding is not captured by the web's compiler: the lambda takes a reference of its
            // own.
            const std::string& body = text;
            if (std::any_of(wanted.begin(), wanted.end(),
                            [&](const std::string& n) { return names(body, n); })) {
                seen.insert(file);
                out.push_back(file);
            }
        }
    }
    return out;
}
