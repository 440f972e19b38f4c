/*
 * Instantiates the game scene template and returns the manager found in GameManager::Instance
 * afterwards.
 */
#include "tests/common/GameScene.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "game/flow/GameManager.h"

GameManager* StartGameScene(Scene& scene, std::optional<int> level) {
    scene.Service<ResourceStore>().Load<ObjectTemplate>("Scenes/Game")->Instantiate(scene);
    GameManager* manager = GameManager::Instance.Get();
    // Set before the first frame, which loads the level.
    if (manager && level) manager->CurLevel = *level;
    return manager;
}
