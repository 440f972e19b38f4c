/*
 * Finds the assets root by trying sources in a fixed order; a given path or the environment value
 * is taken as it stands, and only the folders beside the executable are checked for existence.
 */
#include "engine/platform/AssetsLocation.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <system_error>

std::filesystem::path ExecutableDir() {
    // SDL hands over ownership of this string, so it goes back through SDL_free.
    const std::unique_ptr<char, void (*)(void*)> base(SDL_GetBasePath(), SDL_free);
    return base ? std::filesystem::path(base.get()) : std::filesystem::path();
}

std::filesystem::path FindAssetsRoot(std::string_view given,
                                     std::initializer_list<std::string_view> besideExecutable) {
    if (!given.empty()) return std::filesystem::path(given);
    if (const char* env = std::getenv("GAME_ASSETS"); env && *env) return env;
    const std::filesystem::path dir = ExecutableDir();
    if (dir.empty()) return {};
    for (std::string_view relative : besideExecutable) {
        std::error_code ec;
        const std::filesystem::path candidate = (dir / relative).lexically_normal();
        if (std::filesystem::is_directory(candidate, ec)) return candidate;
    }
    return {};
}
