#pragma once
// The shipped game scene in a test's own scene, started as the executable starts it.

#include <optional>

class GameManager;
class Scene;

/// Instantiates Scenes/Game in `scene`; with `level`, its game manager starts at that level (it loads the
/// level at the first frame). Null when the scene made no game manager.
GameManager* StartGameScene(Scene& scene, std::optional<int> level = std::nullopt);
