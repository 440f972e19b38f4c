/*
 * Carries one failure code through write, sync, close and rename. It keeps the first errno, and
 * once it is set only the close still runs, after which the temporary file is removed and the
 * error text built. A target that exists but is not a regular file skips the temporary file, the
 * rename and the removal.
 */
#include "engine/core/FileReplace.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool WriteFileReplacing(const std::string& path, std::string_view bytes, std::string& error) {
    // A device or a pipe (/dev/stdout, say) is written into; only files are replaced.
    struct stat existing {};
    const bool special = ::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode);
    // The process id keeps two processes that write the same path from sharing a temporary file.
    const std::string temporary = special ? path : fmt::format("{}.{}.tmp", path, getpid());
    const int fd = special ? ::open(path.c_str(), O_WRONLY | O_CLOEXEC)
                           : ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = fmt::format("{}: cannot write ({})", path, std::strerror(errno));
        return false;
    }
    int failure = 0;
    // write may accept only part of the bytes, so the loop continues from `done`; an interrupted
    // call (EINTR) leaves it unchanged and is tried again.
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
        error = fmt::format("{}: cannot write ({})", path, std::strerror(failure));
        return false;
    }
    return true;
}
