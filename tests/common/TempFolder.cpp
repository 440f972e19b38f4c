/*
 * Makes a uniquely named directory, resolves and writes files below it, and deletes the tree in
 * the destructor. Both Write overloads end in the byte one, which creates the parent folders
 * first.
 */
#include "tests/common/TempFolder.h"

#include <fstream>
#include <unistd.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace {
/// Tells apart the test processes that run at once (under node, getpid() is the same in every one).
long processId() {
#if defined(__EMSCRIPTEN__)
    return emscripten_run_script_int("process.pid");
#else
    return static_cast<long>(getpid());
#endif
}
} // namespace

TempFolder::TempFolder(std::string_view prefix) {
    static int counter = 0;
    // The counter rises before use, so the first folder of process 4321 with prefix "test" is
    // test-4321-1.
    mRoot = std::filesystem::temp_directory_path() /
            (std::string(prefix) + "-" + std::to_string(processId()) + "-" + std::to_string(++counter));
    // An earlier process with the same id may have left a folder of this name, and its files would
    // otherwise show up in this one.
    std::filesystem::remove_all(mRoot);
    std::filesystem::create_directories(mRoot);
}

TempFolder::~TempFolder() {
    // The overload taking an error code does not throw on a failed removal, which in a destructor
    // would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(mRoot, ignored);
}

std::string TempFolder::File(const std::string& relative) const {
    return (mRoot / relative).string();
}

std::string TempFolder::Write(const std::string& relative, std::string_view text) const {
    return Write(relative, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::string TempFolder::Write(const std::string& relative, const std::vector<std::uint8_t>& bytes) const {
    const std::filesystem::path file = mRoot / relative;
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps the bytes as given, with no newline translation.
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file.string();
}
