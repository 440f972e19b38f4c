#include "engine/core/FileReplace.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kPipeWaitMs = 5000;
constexpr int kPipePollMs = 20;

/// Opens a pipe or device for writing. A pipe without a reader would block open() until one comes, with a
/// stop signal only restarting it; opening without blocking and retrying keeps the wait short and lets the
/// caller give up.
int openSpecial(const std::string& path, const std::function<bool()>& stopWaiting, int& failure) {
    for (int waited = 0;; waited += kPipePollMs) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            // Writes block again: a slow reader gets every byte.
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            return fd;
        }
        failure = errno;
        if (failure == EINTR) continue;
        if (failure != ENXIO) return -1; // ENXIO: a pipe that nobody reads yet
        if (waited >= kPipeWaitMs || (stopWaiting && stopWaiting())) return -1;
        const timespec pause{0, kPipePollMs * 1000000L};
        ::nanosleep(&pause, nullptr);
    }
}

std::string reason(int failure) {
    return failure == ENXIO ? "no process reads the pipe" : std::strerror(failure);
}

} // namespace

bool WriteFileReplacing(const std::string& path, std::string_view bytes, std::string& error,
                        const std::function<bool()>& stopWaiting) {
    // A device or a pipe (/dev/stdout, say) is written into; only files are replaced.
    struct stat existing {};
    const bool special = ::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode);
    // mkstemp creates the file itself (O_CREAT | O_EXCL): a link or file planted at a guessed name makes it
    // pick another name, never write through the link.
    std::string temporary = path + ".XXXXXX";
    int failure = 0;
    const int fd =
        special ? openSpecial(path, stopWaiting, failure) : ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        if (!special) failure = errno;
        error = fmt::format("{}: cannot write ({})", path, reason(failure));
        return false;
    }
    failure = 0;
    if (!special && ::fchmod(fd, 0644) != 0) failure = errno;
    for (size_t done = 0; done < bytes.size() && failure == 0;) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno != EINTR) failure = errno;
        if (n > 0) done += static_cast<size_t>(n);
    }
    // A full disk may only show when the data reaches it.
    if (failure == 0 && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) failure = errno;
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (!special && failure == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) failure = errno;
    if (failure != 0) {
        if (!special) ::unlink(temporary.c_str());
        error = fmt::format("{}: cannot write ({})", path, reason(failure));
        return false;
    }
    return true;
}
