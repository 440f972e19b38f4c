#pragma once
// The level sequence: starts the analytics SDK and the music, and swaps levels. A level is one instance of
// the template "Levels/Level<n>"; after MaxLevel the game goes on with a randomly drawn earlier level.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <string>

class GameManager : public Component {
public:
    /// The manager; set when it is created (a newer one replaces an older one).
    static Handle<GameManager> Instance;
    static constexpr const char* kLevelPath = "Levels/Level";

    int CurLevel = 1; // the level being played; the one loaded first
    int MaxLevel = 2; // the last level template that exists
    /// CurLevel and MaxLevel in templates are at most this.
    static constexpr int kMostLevels = 1000;

    /// Replaces the current level instance by one of level `level` (a random earlier one past MaxLevel).
    /// A missing template is reported and level 1 loads instead; when level 1 is missing too the game stops.
    void LoadLevel(int level);
    void Restart() { LoadLevel(CurLevel); }
    void NextLevel() { LoadLevel(CurLevel + 1); }

    /// The root node of the current level instance, or null.
    [[nodiscard]] Node* LevelRoot() const noexcept { return mLevelTrans.Get(); }
    /// A level could not be loaded at all; the app ends the run.
    [[nodiscard]] bool HasStopped() const noexcept { return mStopped; }

    void OnCreate() override;
    void Start() override;

    static void Reflect(Fields& f);

private:
    [[nodiscard]] bool instantiate(const std::string& path);

    Handle<Node> mLevelTrans;
    bool mStopped = false;
};
