/*
 * Builds a scratch copy of the shipped assets on the first Instance() call, named by process id so
 * that parallel processes don't share it, and swaps single files in it for fuzzed bytes.
 */
#include "fuzz/FuzzAssets.h"

#include "autoplay/Registration.h"
#include "engine/core/Log.h"

#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

FuzzAssets& FuzzAssets::Instance() {
    static FuzzAssets assets;
    return assets;
}

FuzzAssets::FuzzAssets() : mRoot(fs::temp_directory_path() / ("fuzz-assets-" + std::to_string(::getpid()))) {
    RegisterLayers();
    // The recursive copy throws on files that already exist, so leftovers go first.
    fs::remove_all(mRoot);
    fs::copy(GAME_ASSETS_DIR, mRoot, fs::copy_options::recursive);
    // Millions of inputs, each with its error lines: the console would be all the fuzzer does.
    Log::SetConsoleEnabled(false);
}

FuzzAssets::~FuzzAssets() {
    // With an error_code the removal can't throw from the destructor.
    std::error_code error;
    fs::remove_all(mRoot, error);
}

void FuzzAssets::Write(const std::string& relative, const std::uint8_t* data, std::size_t size) const {
    const fs::path file = mRoot / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
