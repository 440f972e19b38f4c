#pragma once
// The numbered levels of the game a program is built with, for the tools that list them without knowing the
// game (the gallery's level picker): how many there are and how to start one. The game registers them from
// its registration function; a program without a game has none.

#include <functional>
#include <string_view>

class Scene;

class LevelCatalog {
public:
    /// The number of levels, 1 to n.
    using CountLevels = std::function<int(Scene&)>;
    /// Replaces what the scene holds by the game at `level`; false, after logging why, when it cannot start
    /// (the scene is left as it was).
    using StartLevel = std::function<bool(Scene&, int level)>;

    /// Again from the same registrant: harmless. From another: RegistrationError naming both.
    static void Register(std::string_view registrant, CountLevels count, StartLevel start);
    [[nodiscard]] static bool Registered();

    /// 0 when no game registered its levels.
    [[nodiscard]] static int Count(Scene& scene);
    /// False when no game registered its levels or the game could not start.
    static bool Start(Scene& scene, int level);
};
