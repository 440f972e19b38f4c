#pragma once
// Where a program finds its assets when nothing is compiled in: the command line, then $GAME_ASSETS, then
// folders relative to the program's own file, so an installed or moved copy finds the assets it shipped with.

#include <filesystem>
#include <initializer_list>
#include <string_view>

/// The folder that holds the running executable, or empty when the platform cannot tell.
[[nodiscard]] std::filesystem::path ExecutableDir();

/// `given` when not empty; else $GAME_ASSETS when set; else the first of `besideExecutable` (relative to
/// ExecutableDir) that is a directory; else empty (the stores then use their default root).
[[nodiscard]] std::filesystem::path FindAssetsRoot(std::string_view given,
                                                   std::initializer_list<std::string_view> besideExecutable);
