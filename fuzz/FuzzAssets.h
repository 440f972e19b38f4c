#pragma once
// What the fuzz targets share: a scratch copy of the shipped assets that one fuzzed file is written into, so
// every input goes through the resource store as a real file would.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

class FuzzAssets {
public:
    /// The copy, made on first use and removed at exit; the layers are registered and the console log is off
    /// from then on.
    static FuzzAssets& Instance();

    /// Writes `data` to `relative` under the copy, replacing what was there.
    void Write(const std::string& relative, const std::uint8_t* data, std::size_t size) const;
    [[nodiscard]] const std::filesystem::path& Root() const noexcept { return mRoot; }

    FuzzAssets(const FuzzAssets&) = delete;
    FuzzAssets& operator=(const FuzzAssets&) = delete;
    ~FuzzAssets();

private:
    FuzzAssets();
    std::filesystem::path mRoot;
};
