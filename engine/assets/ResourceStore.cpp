#include "engine/assets/ResourceStore.h"

#include "engine/core/RegistrationError.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

/// Component-wise: "/a/bc" does not contain "/a/b/..." and vice versa.
bool isInside(const fs::path& root, const fs::path& file) {
    auto f = file.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++f) {
        if (r->empty()) continue; // a trailing separator
        if (f == file.end() || *r != *f) return false;
    }
    return true;
}

bool readFile(const fs::path& file, std::vector<std::uint8_t>& out) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    out.resize(static_cast<size_t>(size));
    in.seekg(0);
    return static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()), size));
}

bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() > tail.size() && text.substr(text.size() - tail.size()) == tail;
}

std::string inQuotes(std::string_view text) {
    std::string out(1, '\'');
    out += text;
    out += '\'';
    return out;
}

} // namespace

void AssetBytes::Fail(std::string reason, std::string where) const {
    Problems.push_back({File, std::move(where), 0, 0, std::move(reason)});
}

// ---- loaders ----

std::map<std::type_index, ResourceStore::LoaderEntry>& ResourceStore::loaders() {
    static std::map<std::type_index, LoaderEntry> registry;
    return registry;
}

void ResourceStore::addLoader(const std::type_info& type, std::string_view registrant,
                              std::vector<std::string> extensions, ErasedLoader loader, bool takesParts) {
    auto [it, added] = loaders().try_emplace(std::type_index(type));
    LoaderEntry& entry = it->second;
    if (!added) {
        if (entry.Registrant == registrant && entry.Extensions == extensions)
            return; // the same registration again
        throw RegistrationError("loader for " + TypeName(type) + " registered twice: by " + entry.Registrant +
                                " and by " + std::string(registrant));
    }
    entry = {&type, std::string(registrant), std::move(extensions), std::move(loader), takesParts};
}

const ResourceStore::LoaderEntry* ResourceStore::findLoader(const std::type_info& type) {
    auto it = loaders().find(std::type_index(type));
    return it == loaders().end() ? nullptr : &it->second;
}

bool ResourceStore::HasLoader(const std::type_info& type) {
    return findLoader(type) != nullptr;
}

std::string ResourceStore::TypeName(const std::type_info& type) {
    return ReadableTypeName(type);
}

// ---- root ----

ResourceStore::ResourceStore(Scene& scene) : mScene(scene), mRoot(fs::absolute(DefaultRoot())) {
}

ResourceStore& ResourceStore::Current() {
    return Scene::Current().Service<ResourceStore>();
}

fs::path ResourceStore::DefaultRoot() {
    const char* env = std::getenv("GAME_ASSETS");
    return env && *env ? fs::path(env) : fs::path("assets");
}

void ResourceStore::SetRoot(const fs::path& root) {
    mRoot = fs::absolute(root).lexically_normal();
    Clear();
}

void ResourceStore::Clear() {
    mCache.clear();
    mPaths.clear();
}

std::string ResourceStore::PathOf(const void* asset) const {
    auto it = mPaths.find(asset);
    return it == mPaths.end() ? std::string() : it->second;
}

// ---- loading ----

std::string ResourceStore::CheckPath(std::string_view path) {
    if (path.empty()) return "the resource path is empty";
    if (path.front() == '/' || path.front() == '\\' || (path.size() > 1 && path[1] == ':'))
        return "absolute paths are refused; give a path inside the assets root";
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return "paths containing '..' are refused";
        start = end + 1;
    }
    return {};
}

std::shared_ptr<void> ResourceStore::LoadAny(const std::type_info& type, std::string_view path,
                                             AssetProblems& problems, std::string_view referrer,
                                             std::string_view where) {
    const std::string key(path);
    auto cached = mCache.find({std::type_index(type), key});
    if (cached != mCache.end()) return cached->second;

    const std::string from = referrer.empty() ? key : std::string(referrer);
    const std::string at(where);
    auto fail = [&](std::string reason) -> std::shared_ptr<void> {
        problems.push_back({from, at, 0, 0, std::move(reason)});
        return nullptr;
    };

    const LoaderEntry* loader = findLoader(type);
    if (!loader)
        return fail("no loader is registered for assets of type " + TypeName(type) + " (asked for " +
                    inQuotes(path) + ")");
    if (std::string refused = CheckPath(path); !refused.empty())
        return fail("refused resource path " + inQuotes(path) + ": " + refused);

    for (const auto& [loadingType, loadingPath] : mLoading) {
        if (loadingType != std::type_index(type) || loadingPath != key) continue;
        std::string chain;
        bool inCycle = false;
        for (const auto& [t, p] : mLoading) {
            inCycle = inCycle || (t == std::type_index(type) && p == key);
            if (inCycle) chain += p + " -> ";
        }
        return fail(inQuotes(path) + " includes itself: " + chain + key);
    }

    const size_t before = problems.size();
    std::shared_ptr<void> asset = loadFile(type, *loader, key, problems, from, at);
    if (asset) {
        mCache[{std::type_index(type), key}] = asset;
        mPaths[asset.get()] = key;
        return asset;
    }
    // Problems inside the asset name its file; the reference to it needs a line of its own.
    const bool inAsset = std::any_of(problems.begin() + static_cast<std::ptrdiff_t>(before), problems.end(),
                                     [&](const AssetProblem& p) { return p.File != from; });
    if (!referrer.empty() && inAsset) fail(inQuotes(path) + " could not be loaded (see its own problems)");
    return nullptr;
}

std::shared_ptr<void> ResourceStore::loadFile(const std::type_info& type, const LoaderEntry& loader,
                                              const std::string& path, AssetProblems& problems,
                                              const std::string& referrer, const std::string& where) {
    auto fail = [&](std::string reason) -> std::shared_ptr<void> {
        problems.push_back({referrer, where, 0, 0, std::move(reason)});
        return nullptr;
    };
    std::error_code error;
    const size_t hash = loader.TakesParts ? path.find('#') : std::string::npos;
    const std::string base = path.substr(0, hash);
    std::string file;
    for (const std::string& extension : loader.Extensions) {
        if (fs::exists(mRoot / (base + extension), error)) {
            file = base + extension;
            break;
        }
    }
    if (file.empty()) {
        std::string tried;
        for (const std::string& extension : loader.Extensions)
            tried += (tried.empty() ? "" : " or ") + base + extension;
        return fail("missing asset " + inQuotes(path) + ": no " + tried + " under the assets root " +
                    mRoot.string());
    }

    // Links may point anywhere: judge the file by where it really is.
    const fs::path real = fs::canonical(mRoot / file, error);
    const fs::path realRoot = fs::canonical(mRoot, error);
    if (real.empty() || realRoot.empty() || !isInside(realRoot, real))
        return fail("refused resource path " + inQuotes(path) + ": it resolves outside the assets root");

    AssetBytes bytes{path, file, {}, *this, problems, hash == std::string::npos ? "" : path.substr(hash + 1)};
    if (!readFile(real, bytes.Data)) return fail("cannot read " + file);

    const size_t before = problems.size();
    std::shared_ptr<void> asset;
    mLoading.emplace_back(std::type_index(type), path);
    try {
        asset = loader.Load(bytes);
    } catch (const std::exception& e) {
        asset = nullptr;
        bytes.Fail(e.what());
    }
    mLoading.pop_back();
    if (!asset && problems.size() == before)
        bytes.Fail("the " + TypeName(type) + " loader could not read it");
    return asset;
}

// ---- files ----

std::vector<ResourceStore::AssetFile> ResourceStore::ListAssets() const {
    std::vector<AssetFile> out;
    std::error_code error;
    for (fs::recursive_directory_iterator it(mRoot, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.') {
            if (it->is_directory(error)) it.disable_recursion_pending();
            continue;
        }
        if (it->is_directory(error)) continue;
        // The longest registered extension that ends the name decides which loaders read the file.
        size_t longest = 0;
        for (const auto& [type, entry] : loaders())
            for (const std::string& extension : entry.Extensions)
                if (endsWith(name, extension)) longest = std::max(longest, extension.size());
        if (longest == 0) continue;
        const std::string file = it->path().lexically_relative(mRoot).generic_string();
        const std::string path = file.substr(0, file.size() - longest);
        for (const auto& [type, entry] : loaders())
            for (const std::string& extension : entry.Extensions)
                if (extension.size() == longest && endsWith(name, extension))
                    out.push_back({path, file, entry.Type});
    }
    std::sort(out.begin(), out.end(), [](const AssetFile& a, const AssetFile& b) {
        return a.File != b.File ? a.File < b.File : TypeName(*a.Type) < TypeName(*b.Type);
    });
    return out;
}
