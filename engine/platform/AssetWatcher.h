#pragma once
// Tells which files under an assets root changed: inotify on Linux, a poll of sizes and times elsewhere (or
// when asked). Editors that save through a temporary file and a rename show as a change of the target.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class AssetWatcher {
public:
    enum class Method { Best, Poll };
    /// Watches every folder under `root`, folders made later too.
    explicit AssetWatcher(std::filesystem::path root, Method method = Method::Best);
    ~AssetWatcher();
    AssetWatcher(const AssetWatcher&) = delete;
    AssetWatcher& operator=(const AssetWatcher&) = delete;

    /// Files written, renamed into place or deleted since the last call, relative to the root, sorted, each
    /// once. Hidden names and editors' backups ("~") are left out. A poll looks every `PollEvery` calls.
    [[nodiscard]] std::vector<std::string> Poll();
    [[nodiscard]] bool UsesInotify() const noexcept { return mFd >= 0; }
    int PollEvery = 15; ///< calls (frames) between two looks of a poll

private:
    using Stamp = std::pair<std::int64_t, std::uintmax_t>; // modification time, size
    void watchTree(const std::string& folder, std::vector<std::string>* found);
    void readEvents(std::vector<std::string>& out);
    [[nodiscard]] std::map<std::string, Stamp> snapshot() const;

    std::filesystem::path mRoot;
    int mFd = -1;
    std::map<int, std::string> mFolders; // watch descriptor -> folder relative to the root ("" is the root)
    std::map<std::string, Stamp> mStamps;
    int mCalls = 0;
};
