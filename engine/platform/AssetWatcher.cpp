/*
 * Reports changed files under a root folder, from inotify events when a descriptor could be opened
 * and otherwise by comparing two listings of sizes and times. The constructor picks the way once,
 * and from then on the sign of mFd decides which branch runs. Poll then gathers names from either
 * source and turns them into one sorted list without repeats. With inotify, mFolders translates
 * each event's watch descriptor back to a folder, so it has to follow folders as they appear, move
 * and go.
 */
#include "engine/platform/AssetWatcher.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <system_error>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/inotify.h>
#include <unistd.h>
#define GAME_HAS_INOTIFY 1
#endif

namespace fs = std::filesystem;

namespace {

bool ignored(const std::string& name) {
    return name.empty() || name.front() == '.' || name.back() == '~';
}

// The root is the empty string, so a file in it gets no leading slash: "" and "a.png" give
// "a.png".
std::string join(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

} // namespace

AssetWatcher::AssetWatcher(fs::path root, Method method) : mRoot(std::move(root)) {
#if defined(GAME_HAS_INOTIFY)
    if (method == Method::Best) {
        // Non-blocking, so that readEvents can read until nothing is left without stalling the
        // frame.
        mFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (mFd < 0) Log::Info("watch: no inotify (" + std::generic_category().message(errno) + "); polling");
    }
#else
    (void)method;
#endif
    // Both ways start from the present state: files already there are not reported as changes,
    // hence the null list here and the first snapshot below.
    if (mFd >= 0)
        watchTree("", nullptr);
    else
        mStamps = snapshot();
}

AssetWatcher::~AssetWatcher() {
#if defined(GAME_HAS_INOTIFY)
    if (mFd >= 0) close(mFd);
#endif
}

void AssetWatcher::watchTree(const std::string& folder, std::vector<std::string>* found) {
#if defined(GAME_HAS_INOTIFY)
    std::vector<std::string> stack{folder};
    while (!stack.empty()) {
        const std::string at = std::move(stack.back());
        stack.pop_back();
        const fs::path full = at.empty() ? mRoot : mRoot / at;
        // The watch is set before the folder is listed, so a file that arrives in between is seen
        // by one or the other; Poll drops the repeat if both see it. A folder that is watched
        // already gives back its old descriptor, so the next assignment renames it after a move.
        const int wd = inotify_add_watch(mFd, full.c_str(),
                                         IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE |
                                             IN_CREATE | IN_ONLYDIR);
        if (wd < 0) continue;
        mFolders[wd] = at;
        std::error_code error;
        for (fs::directory_iterator it(full, error), end; !error && it != end; it.increment(error)) {
            const std::string name = it->path().filename().string();
            if (ignored(name)) continue;
            if (it->is_directory(error))
                stack.push_back(join(at, name));
            else if (found)
                found->push_back(join(at, name)); // a folder moved in brings its files
        }
    }
#else
    (void)folder, (void)found;
#endif
}

void AssetWatcher::readEvents(std::vector<std::string>& out) {
#if defined(GAME_HAS_INOTIFY)
    alignas(inotify_event) std::array<char, 8192> buffer;
    for (;;) {
        const ssize_t n = read(mFd, buffer.data(), buffer.size());
        if (n <= 0) break; // EAGAIN: nothing more
        // Records vary in length: a fixed header, then e->len bytes of name padded with zeros.
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            if (e->mask & IN_Q_OVERFLOW) {
                Log::Info("watch: too many changes at once; save the files again to reload them");
                continue;
            }
            // The kernel has dropped this watch, for instance because the folder was deleted, so
            // its descriptor no longer names a folder.
            if (e->mask & IN_IGNORED) {
                mFolders.erase(e->wd);
                continue;
            }
            const auto folder = mFolders.find(e->wd);
            if (folder == mFolders.end() || e->len == 0) continue;
            const std::string name(e->name);
            if (ignored(name)) continue;
            const std::string file = join(folder->second, name);
            if (e->mask & IN_ISDIR) {
                // Watches do not reach into subfolders, so a new one needs its own; files it
                // already holds are reported through `out`.
                if (e->mask & (IN_CREATE | IN_MOVED_TO)) watchTree(file, &out);
                continue;
            }
            // A new file is told when it is closed after writing; an empty one made by a rename at once.
            if (e->mask & (IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE)) out.push_back(file);
        }
    }
#else
    (void)out;
#endif
}

std::map<std::string, AssetWatcher::Stamp> AssetWatcher::snapshot() const {
    std::map<std::string, Stamp> out;
    std::error_code error;
    for (fs::recursive_directory_iterator it(mRoot, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (ignored(name)) {
            // Without this the walk would still enter a hidden folder and list its files.
            if (it->is_directory(error)) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(error)) continue;
        const auto time = it->last_write_time(error).time_since_epoch();
        out[it->path().lexically_relative(mRoot).generic_string()] = {
            std::chrono::duration_cast<std::chrono::nanoseconds>(time).count(), it->file_size(error)};
    }
    return out;
}

std::vector<std::string> AssetWatcher::Poll() {
    std::vector<std::string> out;
    if (mFd >= 0) {
        // inotify is read on each call; PollEvery slows down just the snapshots. At 15, calls 1 to
        // 14 return nothing and call 15 looks.
        readEvents(out);
    } else if (++mCalls >= PollEvery) {
        mCalls = 0;
        std::map<std::string, Stamp> now = snapshot();
        for (const auto& [file, stamp] : now)
            if (const auto was = mStamps.find(file); was == mStamps.end() || was->second != stamp)
                out.push_back(file);
        // Files in the old snapshot but not in the new one were deleted or renamed away.
        for (const auto& [file, stamp] : mStamps)
            if (!now.contains(file)) out.push_back(file);
        mStamps = std::move(now);
    }
    // std::unique removes neighbouring repeats only, so the sort has to come first.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}
