#pragma once
// The game's levels as the level catalog lists them: the level templates present, counted from
// "Levels/Level1" on, and a start that loads the game scene with its manager set to the level.

#include <string_view>

class Scene;

namespace GameLevels {
inline constexpr const char* kScenePath = "Scenes/Game";

/// The number of consecutive level templates the scene's store finds, from level 1.
[[nodiscard]] int Count(Scene& scene);
/// Replaces the scene's content by the game scene starting at `level`; false, with an error, when the game
/// scene cannot be loaded or has no GameManager on its root (nothing is replaced).
bool Start(Scene& scene, int level);
/// Registers both with the level catalog.
void Register(std::string_view registrant);
} // namespace GameLevels
