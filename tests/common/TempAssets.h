#pragma once
// A throwaway assets root for loader tests: the shipped shaders plus the files a test writes.

#include "engine/core/Scene.h"
#include "tests/common/TempFolder.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class TempAssets {
public:
    /// Copies the shipped Shaders folder ($GAME_ASSETS, else ./assets) into a fresh folder.
    TempAssets();

    void Write(const std::string& relative, std::string_view text) const;
    void Write(const std::string& relative, const std::vector<std::uint8_t>& bytes) const;
    /// Points the scene's resource store here.
    void Use(Scene& scene) const;
    [[nodiscard]] const std::filesystem::path& Root() const noexcept { return mFolder.Root(); }

private:
    TempFolder mFolder;
};
