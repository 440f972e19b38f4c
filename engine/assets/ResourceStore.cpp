/*
 * Finds, checks and reads asset files under one root, hands their bytes to the loader registered
 * for the type, and caches what comes back. LoadAny is the centre: it answers from the cache or
 * the remembered failures, refuses bad paths, cycles and overlong chains, and leaves the file work
 * to loadFile. Loaders may call back into the store for assets they refer to, and mLoading holds
 * that chain. Which file a problem is charged to matters beyond the message, since LoadAny decides
 * by it what to remember as failed. The loader registry is shared by all stores; cache, failures
 * and paths belong to one store.
 */
#include "engine/assets/ResourceStore.h"

#include "engine/assets/AssetLimits.h"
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
    // Expects both paths from fs::canonical, with links and dot parts already resolved; the
    // comparison itself does not ask the file system.
    auto f = file.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++f) {
        if (r->empty()) continue; // a trailing separator
        if (f == file.end() || *r != *f) return false;
    }
    return true;
}

// Reads exactly `size` bytes: the size was checked against the kind's limit before anything was read.
bool readFile(const fs::path& file, std::uintmax_t size, std::vector<std::uint8_t>& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.resize(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size));
    // A file that shrank after its size was taken yields fewer bytes and fails; an empty file
    // succeeds with no data.
    return static_cast<size_t>(in.gcount()) == size;
}

// The words complete "cannot be read: it is ..." in loadFile.
const char* kindOfFile(fs::file_type type) {
    switch (type) {
    case fs::file_type::directory:
        return "a folder";
    case fs::file_type::fifo:
        return "a named pipe";
    case fs::file_type::socket:
        return "a socket";
    case fs::file_type::block:
    case fs::file_type::character:
        return "a device";
    default:
        return "not a regular file";
    }
}

// Reports errors by return value instead of throwing. Entries listed before a failure stay in
// `out`, and ListAssets still goes through them.
std::error_code readFolder(const fs::path& folder, std::vector<fs::path>& out) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        out.push_back(it->path());
    return error;
}

bool endsWith(std::string_view text, std::string_view tail) {
    // The strict comparison means a name that is nothing but the extension does not match, as in
    // ReadsFile.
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

void AssetBytes::FailReference(std::string reason) const {
    // LoadAny passes the asset's own path as referrer when it was asked for without one. There is
    // then no other file to charge, so the problem goes to the asset's file.
    if (Referrer.empty() || Referrer == Path) return Fail(std::move(reason));
    Problems.push_back({Referrer, ReferrerWhere, 0, 0, std::move(reason)});
}

// ---- loaders ----

std::map<std::type_index, ResourceStore::LoaderEntry>& ResourceStore::loaders() {
    // Created at first use, so registration does not depend on the order in which static objects
    // are set up. References to map entries stay valid while others are added, which lets a caller
    // hold a LoaderEntry across a load.
    static std::map<std::type_index, LoaderEntry> registry;
    return registry;
}

void ResourceStore::addLoader(const std::type_info& type, std::string_view registrant,
                              std::vector<std::string> extensions, ErasedLoader loader, bool takesParts) {
    LoaderEntry& entry = loaders()[std::type_index(type)];
    // An entry can exist without Load, because RegisterCheck creates one too; only a set Load
    // makes this a second registration.
    if (entry.Load) {
        // Functions cannot be compared, so registrant and extensions, in the same order, stand for
        // the whole registration. The loader registered first stays.
        if (entry.Registrant == registrant && entry.Extensions == extensions)
            return; // the same registration again
        throw RegistrationError("loader for " + TypeName(type) + " registered twice: by " + entry.Registrant +
                                " and by " + std::string(registrant));
    }
    // Field by field: the type's check may have registered first.
    entry.Type = &type;
    entry.Registrant = std::string(registrant);
    entry.Extensions = std::move(extensions);
    entry.Load = std::move(loader);
    entry.TakesParts = takesParts;
}

AssetProblems ResourceStore::RunCheck(const std::type_info& type, const void* asset,
                                      const std::string& file) {
    const LoaderEntry* entry = findLoader(type);
    // A check whose type has no loader does not run either, as findLoader hides such an entry.
    return entry && entry->Check && asset ? entry->Check(asset, file) : AssetProblems{};
}

const ResourceStore::LoaderEntry* ResourceStore::findLoader(const std::type_info& type) {
    auto it = loaders().find(std::type_index(type));
    return it == loaders().end() || !it->second.Load ? nullptr : &it->second;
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
    // A variable that is set but empty counts as unset.
    return env && *env ? fs::path(env) : fs::path("assets");
}

void ResourceStore::SetRoot(const fs::path& root) {
    // Made absolute so that a later change of the working directory does not move the root.
    mRoot = fs::absolute(root).lexically_normal();
    // loadFile resolves the real root again when this is empty; a kept value would judge new files
    // against the old root.
    mRealRoot.clear();
    Clear();
}

void ResourceStore::Clear() {
    // Assets still held elsewhere live on, but PathOf no longer knows them and the next load makes
    // a new object.
    mCache.clear();
    mFailed.clear();
    mPaths.clear();
}

bool ResourceStore::ReloadFile(const std::string& file, AssetProblems& problems) {
    // Works out the file as a load would find it now. For a loader that takes parts, "Sheet#1" and
    // "Sheet#2" both lead to the file of "Sheet", so a change there reloads each cached part.
    auto fileOf = [&](const std::pair<std::type_index, std::string>& key) {
        for (const auto& [type, entry] : loaders())
            if (type == key.first) return FindFile(*entry.Type, key.second);
        return std::string();
    };
    for (auto it = mFailed.begin(); it != mFailed.end();)
        it = fileOf(it->first) == file ? mFailed.erase(it) : std::next(it);
    // Collected first, because the loop below erases and inserts entries of mCache while it loads.
    std::vector<std::pair<std::type_index, std::string>> keys;
    for (const auto& [key, asset] : mCache)
        if (fileOf(key) == file) keys.push_back(key);
    bool ok = true;
    for (const auto& key : keys) {
        const LoaderEntry& entry = loaders().at(key.first);
        // The entry has to leave the cache, or LoadAny would return the old asset without reading
        // the file. `old` keeps it alive until the outcome is known.
        std::shared_ptr<void> old = std::move(mCache[key]);
        mCache.erase(key);
        AssetProblems found;
        std::shared_ptr<void> fresh = LoadAny(*entry.Type, key.second, found);
        if (!fresh || !found.empty()) {
            // The last good data stays; the failure is not remembered, so a fix is read at the next change.
            mFailed.erase(key);
            mCache[key] = std::move(old);
            problems.insert(problems.end(), found.begin(), found.end());
            ok = false;
            continue;
        }
        if (!entry.Assign) continue; // the fresh asset stays cached
        // Once an object is freed, its address may be reused by another asset, so PathOf must not
        // keep an entry for `fresh`, whose data moves into `old`.
        mPaths.erase(fresh.get());
        entry.Assign(old.get(), fresh.get());
        // The old object returns to the cache with the new data, so later loads share it with
        // those who already hold it. Its address is unchanged, so its path entry still fits.
        mCache[key] = std::move(old);
    }
    return ok;
}

bool ResourceStore::ReadsFile(std::string_view name) {
    for (const auto& [type, entry] : loaders())
        for (const std::string& extension : entry.Extensions)
            if (name.size() > extension.size() && name.ends_with(extension)) return true;
    return false;
}

std::string ResourceStore::PathOf(const void* asset) const {
    auto it = mPaths.find(asset);
    return it == mPaths.end() ? std::string() : it->second;
}

// ---- loading ----

std::string ResourceStore::CheckPath(std::string_view path) {
    if (path.empty()) return "the resource path is empty";
    // Both slashes and a drive prefix such as "C:" are tested on every platform, so a path is not
    // accepted on one and refused on another.
    if (path.front() == '/' || path.front() == '\\' || (path.size() > 1 && path[1] == ':'))
        return "absolute paths are refused; give a path inside the assets root";
    size_t start = 0;
    // Compares whole components: "a/../b" is refused, "a..b" is not. For "a/.." the first round
    // sees "a" and sets start to 2, the second sees "..". With a trailing slash the last round
    // sees an empty component and the loop ends.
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
    // An asset enters the cache only after its load has finished, so one that is still loading is
    // not found here and gets as far as the cycle test below.
    auto cached = mCache.find({std::type_index(type), key});
    if (cached != mCache.end()) return cached->second;

    // Without a referrer the path itself is charged. It has no extension, so it differs from the
    // file name that problems inside the asset carry.
    const std::string from = referrer.empty() ? key : std::string(referrer);
    const std::string at(where);
    auto fail = [&](std::string reason) -> std::shared_ptr<void> {
        problems.push_back({from, at, 0, 0, std::move(reason)});
        return nullptr;
    };
    auto followOn = [&] {
        problems.push_back(
            {from, at, 0, 0, inQuotes(path) + " could not be loaded (see its own problems)", true});
    };
    if (auto failed = mFailed.find({std::type_index(type), key}); failed != mFailed.end()) {
        const Failure& f = failed->second;
        // Asked for by itself, the asset repeats its recorded problems in full. A referrer gets
        // only those charged to the first asker's reference, now at its own place, plus the
        // follow-on line. When the first request had no referrer, From equals key and there is
        // nothing of that kind to pass on.
        if (referrer.empty()) {
            problems.insert(problems.end(), f.Problems.begin(), f.Problems.end());
            return nullptr;
        }
        // What was the first asker's fault (a sprite of a sheet that does not load) is this one's too.
        for (const AssetProblem& p : f.Problems)
            if (!p.FollowOn && p.File == f.From && p.Where == f.Where && f.From != key)
                problems.push_back({from, at, 0, 0, p.Reason});
        followOn();
        return nullptr;
    }

    const LoaderEntry* loader = findLoader(type);
    if (!loader)
        return fail("no loader is registered for assets of type " + TypeName(type) + " (asked for " +
                    inQuotes(path) + ")");
    if (std::string refused = CheckPath(path); !refused.empty())
        return fail("refused resource path " + inQuotes(path) + ": " + refused);

    // The same type and path already in the chain means a cycle. The refusals from the missing
    // loader down to the nesting limit return before anything is stored in mFailed, so they are
    // judged anew at each request.
    for (const auto& [loadingType, loadingPath] : mLoading) {
        if (loadingType != std::type_index(type) || loadingPath != key) continue;
        std::string chain;
        bool inCycle = false;
        for (const auto& [t, p] : mLoading) {
            // Entries before the repeated one only led to the cycle and are left out. With X, A
            // and B loading and A asked for again, the message ends in "A -> B -> A".
            inCycle = inCycle || (t == std::type_index(type) && p == key);
            if (inCycle) chain += p + " -> ";
        }
        return fail(inQuotes(path) + " includes itself: " + chain + key);
    }

    // Each nested load is a level of the call stack: a chain of includes as long as the data likes is
    // refused.
    if (mLoading.size() >= limits::kMaxNestedLoads)
        return fail(inQuotes(path) + " is nested " + std::to_string(mLoading.size()) +
                    " includes deep, from " + mLoading.front().second + "; at most " +
                    std::to_string(limits::kMaxNestedLoads) + " are followed");
    // An index rather than an iterator, since the load may grow the vector and move its elements.
    const size_t before = problems.size();
    std::shared_ptr<void> asset = loadFile(type, *loader, key, problems, from, at);
    if (asset) {
        mCache[{std::type_index(type), key}] = asset;
        mPaths[asset.get()] = key;
        return asset;
    }
    // Problems inside the asset name its file; the reference to it needs a line of its own.
    const auto first = problems.begin() + static_cast<std::ptrdiff_t>(before);
    // Tells a bad reference from a bad file. A missing file is charged to `from` alone, so nothing
    // is remembered and a later request looks again. A broken image names its own file, so it is
    // remembered and the referrer gets a follow-on line.
    const bool inAsset =
        std::any_of(first, problems.end(), [&](const AssetProblem& p) { return p.File != from; });
    // A file that was read and failed stays failed: the next reference neither reads nor reports it again.
    if (inAsset) mFailed[{std::type_index(type), key}] = {AssetProblems(first, problems.end()), from, at};
    if (!referrer.empty() && inAsset) followOn();
    return nullptr;
}

std::shared_ptr<void> ResourceStore::loadFile(const std::type_info& type, const LoaderEntry& loader,
                                              const std::string& path, AssetProblems& problems,
                                              const std::string& referrer, const std::string& where) {
    // Charges the reference, while bytes.Fail below charges the file itself; LoadAny remembers a
    // failure only when some problem names a file other than the referrer.
    auto fail = [&](std::string reason) -> std::shared_ptr<void> {
        problems.push_back({referrer, where, 0, 0, std::move(reason)});
        return nullptr;
    };
    std::error_code error;
    // For a loader without parts '#' stays in the name; npos then makes substr below take the
    // whole path.
    const size_t hash = loader.TakesParts ? path.find('#') : std::string::npos;
    const std::string base = path.substr(0, hash);
    const std::string file = FindFile(type, path);
    if (file.empty()) {
        std::string tried;
        for (const std::string& extension : loader.Extensions)
            tried += (tried.empty() ? "" : " or ") + base + extension;
        return fail("missing asset " + inQuotes(path) + ": no " + tried + " under the assets root " +
                    mRoot.string());
    }

    // Links may point anywhere: judge the file by where it really is.
    const fs::path real = fs::canonical(mRoot / file, error);
    if (mRealRoot.empty()) mRealRoot = fs::canonical(mRoot, error); // once: each call asks the file system
    if (real.empty() || mRealRoot.empty() || !isInside(mRealRoot, real))
        return fail("refused resource path " + inQuotes(path) + ": it resolves outside the assets root");

    // Judged before reading: a folder, pipe or device would block or mislead the read, a huge file exhaust
    // memory.
    AssetBytes bytes{path,     file,     {},
                     *this,    problems, hash == std::string::npos ? "" : path.substr(hash + 1),
                     referrer, where};
    // One entry: where the library keeps what it read, type and size take one question to the file system.
    const fs::directory_entry entry(real, error);
    const fs::file_status status = entry.status(error);
    // The type is settled before the size is asked for, since a folder or pipe has no meaningful
    // file size.
    if (!fs::is_regular_file(status)) {
        bytes.Fail(std::string("cannot be read: it is ") + kindOfFile(status.type()) + ", not a file");
        return nullptr;
    }
    const std::uintmax_t size = entry.file_size(error);
    // The limit goes by the extension of the name under the root, not by that of a link's target.
    const std::uintmax_t limit = limits::MaxFileBytes(fs::path(file).extension().string());
    if (error) return fail("cannot read " + file + ": " + error.message());
    if (size > limit) {
        bytes.Fail("the file is " + std::to_string(size) + " bytes; files of this kind may have at most " +
                   std::to_string(limit) + " (" + std::to_string(limit / limits::kMiB) + " MiB)");
        return nullptr;
    }
    if (!readFile(real, size, bytes.Data)) {
        bytes.Fail("cannot read the file");
        return nullptr;
    }

    const size_t before = problems.size();
    std::shared_ptr<void> asset;
    // Pushed before the loader runs, because loads it starts through Store check this chain for
    // cycles and depth.
    mLoading.emplace_back(std::type_index(type), path);
    try {
        asset = loader.Load(bytes);
    } catch (const std::exception& e) {
        // A std::exception ends here as a problem of the file, so the pop below still runs and the
        // chain stays correct for the load that encloses this one.
        asset = nullptr;
        bytes.Fail(e.what());
    }
    mLoading.pop_back();
    // A loader that returns null without a word still gets a problem, so a failed load does not
    // come back with nothing to show.
    if (!asset && problems.size() == before)
        bytes.Fail("the " + TypeName(type) + " loader could not read it");
    return asset;
}

// ---- files ----

std::string ResourceStore::FindFile(const std::type_info& type, std::string_view path) const {
    const LoaderEntry* loader = findLoader(type);
    if (!loader) return {};
    // A loader that takes parts reads "File#Part" from the file of "File".
    const std::string_view base = loader->TakesParts ? path.substr(0, path.find('#')) : path;
    std::error_code error;
    // The order of registration is the order of preference: with two extensions present for one
    // path, the first is read and the other ignored.
    for (const std::string& extension : loader->Extensions) {
        std::string file = std::string(base) + extension;
        if (fs::exists(mRoot / file, error)) return file;
    }
    return {};
}

std::vector<ResourceStore::AssetFile> ResourceStore::ListAssets(AssetProblems* problems) const {
    // The longest registered extension that ends the name decides which loaders read the file.
    auto longestExtension = [](const std::string& name) {
        // With ".json" and ".mat.json" registered, "a.mat.json" gives 9, so only loaders of the
        // longer extension take it. Zero means that no loader reads the name.
        size_t longest = 0;
        for (const auto& [type, entry] : loaders())
            for (const std::string& extension : entry.Extensions)
                if (endsWith(name, extension)) longest = std::max(longest, extension.size());
        return longest;
    };
    std::vector<AssetFile> out;
    std::vector<fs::path> folders{mRoot}; // a stack: a deep tree costs memory, not call depth
    std::vector<fs::path> entries;
    std::error_code error;
    while (!folders.empty()) {
        const fs::path folder = std::move(folders.back());
        folders.pop_back();
        // The readers append, so the previous folder's entries have to go first.
        entries.clear();
        const std::error_code failed =
            mReadDirectory ? mReadDirectory(folder, entries) : readFolder(folder, entries);
        if (failed && problems) {
            const std::string name = folder.lexically_relative(mRoot).generic_string();
            problems->push_back(
                {name == "." ? std::string(".") : name + "/", "", 0, 0,
                 "cannot read this folder (" + failed.message() + "); its assets were not checked"});
        }
        for (const fs::path& item : entries) {
            const std::string name = item.filename().string();
            // Names that start with a dot are skipped, files and folders alike.
            if (name.empty() || name.front() == '.') continue;
            const size_t longest = longestExtension(name);
            // A folder is walked unless it carries an asset's name: then loading it says what is wrong.
            if (longest == 0) {
                // symlink_status does not follow links, so a linked folder is not walked; a link
                // back to a parent would otherwise keep the walk going in circles.
                if (fs::is_directory(fs::symlink_status(item, error))) folders.push_back(item);
                continue;
            }
            const std::string file = item.lexically_relative(mRoot).generic_string();
            // Cutting the extension gives the path a load takes: "x/a.mat.json" without its last 9
            // characters is "x/a". Parts of a file are not listed separately.
            const std::string path = file.substr(0, file.size() - longest);
            for (const auto& [type, entry] : loaders())
                for (const std::string& extension : entry.Extensions)
                    if (extension.size() == longest && endsWith(name, extension))
                        out.push_back({path, file, entry.Type});
        }
    }
    // Folders come in no fixed order and the registry is ordered by type_index, so file and then
    // type name make the result repeatable.
    std::sort(out.begin(), out.end(), [](const AssetFile& a, const AssetFile& b) {
        return a.File != b.File ? a.File < b.File : TypeName(*a.Type) < TypeName(*b.Type);
    });
    return out;
}
