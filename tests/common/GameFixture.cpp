/*
 * Prepares the scene that game tests share and gives them ways to fill and drive it. The
 * constructor sets the asset root before it spawns the Huds, because Spawn loads through the same
 * store.
 */
#include "tests/common/GameFixture.h"

#include "engine/assets/ResourceStore.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/UINode.h"
#include "game/actors/PlayerMove.h"

#include <filesystem>

// Called for its side effect; the order of the members in the class makes it run before mLog is
// constructed.
GameFixture::AudioOpenedFirst::AudioOpenedFirst() {
    (void)AudioDevice::Instance();
}

GameFixture::GameFixture() {
    // The game suites' assets: tests/game/fixtures.
    const std::filesystem::path tests = std::filesystem::path(__FILE__).parent_path().parent_path();
    scene().Service<ResourceStore>().SetRoot(tests / "game" / "fixtures");
    Spawn("Prefabs/UI/Huds");
}

std::shared_ptr<ObjectTemplate> GameFixture::Template(const std::string& path) {
    return scene().Service<ResourceStore>().Load<ObjectTemplate>(path);
}

SceneObject& GameFixture::Spawn(const std::string& path) {
    return Template(path)->Instantiate(scene());
}

PlayerMove& GameFixture::Figure(SceneObject& root, const std::string& path) {
    Node* node = root.GetNode().Find(path);
    if (!node || !node->GetComponent<PlayerMove>()) throw std::runtime_error("no figure at " + path);
    return *node->GetComponent<PlayerMove>();
}

void GameFixture::Click(Node& node) {
    const UINode* ui = node.AsUI();
    if (!ui) throw std::runtime_error(node.Name() + " is not a UI node");
    const Rect r = ui->ScreenRect();
    // Aims at the middle: a rectangle at x 100 with width 40 is pressed at x 120.
    Input::Current().FeedPointer(true, {r.x + r.width / 2, r.y + r.height / 2});
    Frames(1);
    // Without the frame before it, the release would replace the press before any frame had seen
    // it.
    Release();
    Frames(1);
}
