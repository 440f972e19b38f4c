/*
 * Lets the level catalog count the game's levels and start one of them. Register hands over both
 * functions; Start brings in the game scene and passes the level through the manager's CurLevel.
 */
#include "game/flow/GameLevels.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "framework/LevelCatalog.h"
#include "game/flow/GameManager.h"

#include <string>

namespace GameLevels {

int Count(Scene& scene) {
    const ResourceStore& store = scene.Service<ResourceStore>();
    int levels = 0;
    // Stops at the first gap: with templates 1, 2 and 4 present the count is 2.
    while (
        !store.FindFile(typeid(ObjectTemplate), GameManager::kLevelPath + std::to_string(levels + 1)).empty())
        ++levels;
    return levels;
}

bool Start(Scene& scene, int level) {
    // Loaded before anything is unloaded, so a failed load leaves the current scene as it was.
    LoadResult<ObjectTemplate> loaded = scene.Service<ResourceStore>().TryLoad<ObjectTemplate>(kScenePath);
    if (!loaded) {
        Log::Error(std::string("GameLevels: '") + kScenePath + "' cannot be loaded; no level starts");
        return false;
    }
    scene.UnloadAll(); // what the scene held goes at the end of the frame
    SceneObject& game = loaded.Asset->Instantiate(scene);
    // Before the manager's first frame, as the command line's level option sets it.
    if (GameManager* manager = game.GetComponent<GameManager>()) {
        // GameManager::Start passes CurLevel to LoadLevel, so this value decides which level loads
        // first.
        manager->CurLevel = level;
        return true;
    }
    Log::Error(std::string("GameLevels: '") + kScenePath +
               "' has no GameManager on its root; it starts at its own level");
    return true;
}

void Register(std::string_view registrant) {
    LevelCatalog::Register(registrant, Count, Start);
}

} // namespace GameLevels
