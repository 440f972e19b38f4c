#pragma once
// Loads assets by resource path from one assets root, once each, and hands out shared data.
//
// A resource path names a file under the root without its extension ("Levels/Level1" is
// <root>/Levels/Level1.json); the extensions tried are those of the loader registered for the asset type.
// Paths that are absolute, contain "..", or resolve outside the root (through a link too) are refused.
// Each scene has its own store (Scene::Service), so a fresh scene starts with an empty cache.

#include "engine/assets/AssetProblem.h"
#include "engine/core/Scene.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

class ResourceStore;

/// What a loader is given. It returns the asset, or null after saying what is wrong through Fail; an
/// exception it throws is reported the same way.
struct AssetBytes {
    std::string Path; // resource path, no extension ("Textures/Coin#3" for a part)
    std::string File; // relative to the root, with extension
    std::vector<std::uint8_t> Data;
    ResourceStore& Store; // for the assets this one refers to
    AssetProblems& Problems;
    std::string Part;          // what follows '#' in the path, for loaders that take parts; else empty
    std::string Referrer;      // the file that asked for this asset; empty: asked for by itself
    std::string ReferrerWhere; // the path inside Referrer that names it

    [[nodiscard]] std::string_view Text() const noexcept {
        return {reinterpret_cast<const char*>(Data.data()), Data.size()};
    }
    /// Reports a problem in this file; `where` is a path inside it.
    void Fail(std::string reason, std::string where = {}) const;
    /// Reports a problem of the reference to this asset (a part that is not there), in the file asking.
    void FailReference(std::string reason) const;
};

template <class T> struct LoadResult {
    std::shared_ptr<T> Asset; // null when the load failed
    AssetProblems Problems;
    [[nodiscard]] explicit operator bool() const noexcept { return Asset != nullptr; }
};

class ResourceStore : public SceneService {
public:
    template <class T> using Loader = std::function<std::shared_ptr<T>(const AssetBytes&)>;

    explicit ResourceStore(Scene& scene);
    /// The current scene's store.
    [[nodiscard]] static ResourceStore& Current();

    // Loaders: process-wide, one per asset type, registered by the registration function of the layer that
    // owns the type on behalf of `registrant`:
    //   ResourceStore::RegisterLoader<Texture2D>("engine", {".png"}, &decodePng);
    // The same registrant and extensions again are harmless; another loader for the type throws
    // RegistrationError naming both registrants.
    // A field typed as a base class needs its own loader; one that forwards to Store.Load<Derived>(Path)
    // shares the derived asset. A loader that takes parts reads "File#Part" from the file of "File", with
    // AssetBytes::Part set (a sprite out of a sheet); for the others '#' is part of the name.
    template <class T>
    static void RegisterLoader(std::string_view registrant, std::vector<std::string> extensions,
                               Loader<T> loader, bool takesParts = false);
    /// A deeper look that only --check takes (compiling a shader offline, say): given the asset and its file,
    /// it returns the problems. Registered next to the type's loader.
    template <class T> using Check = std::function<AssetProblems(const T&, const std::string& file)>;
    template <class T> static void RegisterCheck(Check<T> check);
    /// Runs the check registered for `type` on a loaded asset; none registered: no problems.
    [[nodiscard]] static AssetProblems RunCheck(const std::type_info& type, const void* asset,
                                                const std::string& file);
    [[nodiscard]] static bool HasLoader(const std::type_info& type);
    /// The name used for a type in messages ("ObjectTemplate").
    [[nodiscard]] static std::string TypeName(const std::type_info& type);

    // Root
    /// $GAME_ASSETS when set, else ./assets.
    [[nodiscard]] static std::filesystem::path DefaultRoot();
    /// Takes effect for the next load; the cache is dropped.
    void SetRoot(const std::filesystem::path& root);
    [[nodiscard]] const std::filesystem::path& Root() const noexcept { return mRoot; }

    // Loading
    /// Cached. Throws AssetError naming the path and every problem.
    template <class T> [[nodiscard]] std::shared_ptr<T> Load(std::string_view path);
    /// Cached; problems are returned instead of thrown.
    template <class T> [[nodiscard]] LoadResult<T> TryLoad(std::string_view path);
    /// Load by type, for typed fields. Problems with the reference itself (refused, missing) are charged to
    /// `referrer` at `where` (default: the path asked for); problems inside the asset name its own file.
    std::shared_ptr<void> LoadAny(const std::type_info& type, std::string_view path, AssetProblems& problems,
                                  std::string_view referrer = {}, std::string_view where = {});
    /// Loads again every cached asset read from `file` (relative to the root) and moves the new data into
    /// the cached object, so every holder of it sees the change; a type that cannot take new data in place
    /// is replaced in the cache, for the loads from now on. An asset that fails keeps its last good data and
    /// adds its problems. A failure remembered for the file is forgotten, so the next load reads it again.
    /// False when any failed.
    bool ReloadFile(const std::string& file, AssetProblems& problems);
    /// True when a registered loader reads files of this name (by its extension).
    [[nodiscard]] static bool ReadsFile(std::string_view name);
    /// The resource path of an asset this store loaded, or empty.
    [[nodiscard]] std::string PathOf(const void* asset) const;
    void Clear();
    [[nodiscard]] Scene& GetScene() const noexcept { return mScene; }

    // Files
    struct AssetFile {
        std::string Path; // resource path
        std::string File; // relative to the root
        const std::type_info* Type = nullptr;
    };
    /// Lists the entries of one folder; the error, when set, says why it could not be read.
    using DirectoryReader = std::function<std::error_code(const std::filesystem::path& folder,
                                                          std::vector<std::filesystem::path>&)>;
    /// Every file under the root that a registered loader reads, one entry per type that reads it, sorted.
    /// A folder that cannot be read is skipped with a problem in `problems`, when given.
    [[nodiscard]] std::vector<AssetFile> ListAssets(AssetProblems* problems = nullptr) const;
    /// Replaces how folders are read (tests plant failures with it); empty: the file system.
    void SetDirectoryReader(DirectoryReader reader) { mReadDirectory = std::move(reader); }
    /// The file a load of `path` as `type` reads (the first of the loader's extensions that exists), relative
    /// to the root, or empty.
    [[nodiscard]] std::string FindFile(const std::type_info& type, std::string_view path) const;
    /// Why a resource path is refused before any lookup, or empty when it may be looked up.
    [[nodiscard]] static std::string CheckPath(std::string_view path);

private:
    using ErasedLoader = std::function<std::shared_ptr<void>(const AssetBytes&)>;
    struct LoaderEntry {
        const std::type_info* Type = nullptr;
        std::string Registrant;
        std::vector<std::string> Extensions;
        ErasedLoader Load;
        std::function<AssetProblems(const void*, const std::string&)> Check;
        std::function<void(void* to, void* from)> Assign; // empty: the type cannot take new data in place
        bool TakesParts = false;
    };
    static std::map<std::type_index, LoaderEntry>& loaders();
    static void addLoader(const std::type_info& type, std::string_view registrant,
                          std::vector<std::string> extensions, ErasedLoader loader, bool takesParts);
    static const LoaderEntry* findLoader(const std::type_info& type);
    std::shared_ptr<void> loadFile(const std::type_info& type, const LoaderEntry& loader,
                                   const std::string& path, AssetProblems& problems,
                                   const std::string& referrer, const std::string& where);

    Scene& mScene;
    std::filesystem::path mRoot;
    std::filesystem::path mRealRoot; // the root with its links resolved, found at the first load
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> mCache;
    // Files that were read and failed: their problems, so that each is read and reported once.
    struct Failure {
        AssetProblems Problems;
        std::string From, Where; // who asked first: problems charged there belong to every asker
    };
    std::map<std::pair<std::type_index, std::string>, Failure> mFailed;
    DirectoryReader mReadDirectory;
    std::unordered_map<const void*, std::string> mPaths;
    std::vector<std::pair<std::type_index, std::string>> mLoading; // the chain of loads in progress
};

// ---- templates ----

template <class T>
void ResourceStore::RegisterLoader(std::string_view registrant, std::vector<std::string> extensions,
                                   Loader<T> loader, bool takesParts) {
    using Mutable = std::remove_const_t<T>;
    addLoader(
        typeid(T), registrant, std::move(extensions),
        [loader = std::move(loader)](const AssetBytes& bytes) -> std::shared_ptr<void> {
            return std::const_pointer_cast<Mutable>(loader(bytes));
        },
        takesParts);
    if constexpr (std::is_move_assignable_v<Mutable>)
        loaders()[std::type_index(typeid(T))].Assign = [](void* to, void* from) {
            *static_cast<Mutable*>(to) = std::move(*static_cast<Mutable*>(from));
        };
}

template <class T> void ResourceStore::RegisterCheck(Check<T> check) {
    loaders()[std::type_index(typeid(T))].Check = [check = std::move(check)](const void* asset,
                                                                             const std::string& file) {
        return check(*static_cast<const T*>(asset), file);
    };
}

template <class T> LoadResult<T> ResourceStore::TryLoad(std::string_view path) {
    LoadResult<T> result;
    result.Asset = std::static_pointer_cast<T>(LoadAny(typeid(T), path, result.Problems));
    return result;
}

template <class T> std::shared_ptr<T> ResourceStore::Load(std::string_view path) {
    LoadResult<T> result = TryLoad<T>(path);
    if (!result.Asset) throw AssetError(std::move(result.Problems));
    return std::move(result.Asset);
}
