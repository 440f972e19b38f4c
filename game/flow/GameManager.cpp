#include "game/flow/GameManager.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/audio/AudioSource.h" // MusicManager.h needs it complete
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "framework/MusicManager.h"
#include "game/actors/BaseBullet.h"

Handle<GameManager> GameManager::Instance;

void GameManager::Reflect(Fields& f) {
    // Counts a designer sets are bounded: each level is a button in the gallery's picker and a template name.
    f.Add("CurLevel", &GameManager::CurLevel).Range(1, kMostLevels);
    f.Add("MaxLevel", &GameManager::MaxLevel).Range(1, kMostLevels);
}

void GameManager::OnCreate() {
    Instance = Handle<GameManager>(this);
    // Shots of both sides pass through each other; their templates put their colliders on this layer.
    GetScene().Service<Physics>().IgnoreLayerCollision(BaseBullet::kLayer, BaseBullet::kLayer);
}

void GameManager::Start() {
    AnalyticsSdk::Current().Initialize();
    MusicManager::Instance().PlayBGM("Music");
    LoadLevel(CurLevel);
}

void GameManager::LoadLevel(int level) {
    if (Node* previous = mLevelTrans.Get()) GetScene().Destroy(previous->Owner());
    // Cleared before loading, so a failed load leaves an empty handle rather than the old level.
    mLevelTrans.Reset();
    CurLevel = level;
    // Past the last level a random one is played: with MaxLevel 10, a request for 11 draws from 1
    // to 9, and CurLevel becomes the drawn number.
    if (level > MaxLevel) {
        level = Time::Rng().Range(1, MaxLevel); // MaxLevel itself is never drawn
        CurLevel = level;
    }
    if (instantiate(kLevelPath + std::to_string(level))) return;
    // Level 1 is itself the fallback, so its failure ends here without a second try.
    if (level == 1) {
        Log::Error("GameManager: level 1 cannot be loaded; the game stops");
        mStopped = true;
        return;
    }
    Log::Error("GameManager: loading level 1 instead of level " + std::to_string(level));
    CurLevel = 1;
    if (!instantiate(std::string(kLevelPath) + "1")) {
        Log::Error("GameManager: level 1 cannot be loaded; the game stops");
        mStopped = true;
    }
}

// Sets the level handle only on success; on failure it logs each problem and leaves the choice of
// fallback to the caller.
bool GameManager::instantiate(const std::string& path) {
    LoadResult<ObjectTemplate> loaded = ResourceStore::Current().TryLoad<ObjectTemplate>(path);
    if (!loaded) {
        for (const auto& problem : loaded.Problems)
            Log::Error("GameManager: level template '" + path + "': " + problem.ToString());
        return false;
    }
    mLevelTrans = Handle<Node>(loaded.Asset->Instantiate(GetScene()).GetNode());
    return true;
}
