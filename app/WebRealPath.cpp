// The page's realpath (std::filesystem::canonical comes here). The C library's asks the file system about
// each component of a path, every question a call into the page's script that throws for each component
// that is not a link: resolving the files a level loads took about a tenth of level 1's frame work. The
// page's file system resolves a whole path, links included, in one call.
#include <emscripten.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace {

// clang-format off
EM_JS(int, resolvePath, (const char* path, char* out, int size), {
    try {
        var resolved = FS.getPath(FS.lookupPath(UTF8ToString(path), { follow: true }).node);
        if (lengthBytesUTF8(resolved) >= size) return -37; /* ENAMETOOLONG */
        stringToUTF8(resolved, out, size);
        return 0;
    } catch (e) {
        if (!(e instanceof FS.ErrnoError)) throw e;
        return -e.errno;
    }
});
// clang-format on

} // namespace

extern "C" char* realpath(const char* __restrict path, char* __restrict resolved) {
    if (path == nullptr) {
        errno = EINVAL;
        return nullptr;
    }
    if (*path == '\0') {
        errno = ENOENT;
        return nullptr;
    }
    char buffer[PATH_MAX];
    if (const int result = resolvePath(path, buffer, PATH_MAX); result < 0) {
        errno = -result; // the page's file system and the C library share their error numbers
        return nullptr;
    }
    return resolved == nullptr ? strdup(buffer) : std::strcpy(resolved, buffer);
}
