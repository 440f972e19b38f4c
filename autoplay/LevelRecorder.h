#pragma once
// Keeps the score of the level being played and reports it once, when its fail or finish window opens: the
// figures that joined and that died, the enemies and bosses killed, the boss hit points left and the squad
// that reached the boss.

#include "engine/core/Handle.h"

#include <optional>
#include <string>
#include <vector>

class BaseEnemy;
class Controller;
class Node;

class LevelRecorder {
public:
    struct Report {
        int Level = 0;     ///< the level number played
        int Recruited = 0; ///< figures that joined the squad during the level
        int Lost = 0;      ///< squad figures that died
        int Killed = 0;    ///< enemy soldiers killed
        int Bosses = 0;
        int BossesKilled = 0;
        int BossHp = 0;        ///< hit points left, every boss together
        int SquadAtBoss = 0;   ///< squad figures standing when the boss stage began; 0 without one
        std::string Window;    ///< "FinishUI" or "FailUI"
        float RunSeconds = 0;  ///< game time from the first touch to the boss stage (or to the window)
        float BossSeconds = 0; ///< game time from the boss stage to the window; 0 without a boss stage
    };

    /// Looks at the current level; returns its report in the frame its window is first seen open.
    [[nodiscard]] std::optional<Report> Watch();
    /// "level 2: recruited 5, lost 1, killed 4, boss hp 0, window FinishUI, squad at boss 7 (run 19.6 s,
    /// boss 6.1 s)"
    [[nodiscard]] static std::string Format(const Report& report);
    /// The root of the level's tree: the controller's node, or the topmost above it.
    [[nodiscard]] static const Node& LevelRoot(const Controller& level);

private:
    [[nodiscard]] Report score(const Controller& level, const char* window);

    Handle<Controller> mLevel;
    std::vector<Handle<Node>> mSeen;  // every node that has been in the squad, in order of joining
    std::vector<BaseEnemy*> mEnemies; // scratch of score, sized when the level is first seen
    size_t mStartSquad = 0;
    float mRunStart = -1;  // game time of the first touch; -1 before it
    float mBossStart = -1; // game time the boss stage began; -1 before it
    int mSquadAtBoss = 0;
    bool mReported = false;
};
