#pragma once
// Tells when the level being played cannot be played: it has no controller, its controller stopped on a
// content error, or it has not ended after a generous time. The run's driver decides what follows.

#include "engine/core/Handle.h"

#include <optional>
#include <string>

class Node;

class LevelGuard {
public:
    /// Game seconds a level may last; ours last under a minute.
    static constexpr float kLevelTimeLimit = 300.0f;

    /// `fromFirstTouch`: the time counts from the level's first press (a player may look at the start screen
    /// for as long as they like), else from its load.
    explicit LevelGuard(bool fromFirstTouch) : mFromFirstTouch(fromFirstTouch) {}

    /// Looks at the level after a frame; the error line the first time it finds it cannot be played, e.g.
    /// "level 3 cannot be played: its Controller stopped on a content error".
    [[nodiscard]] std::optional<std::string> Watch();

private:
    Handle<Node> mLevel;
    int mFrames = 0;      // frames watched since the level loaded
    float mStart = -1.0f; // game time the limit counts from; -1 before the first press
    bool mFailed = false; // reported this level
    bool mFromFirstTouch;
};
