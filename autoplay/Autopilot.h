#pragma once
// Plays the game as a player's finger would: it presses to start each level, slides sideways to pick up idle
// figures, step on door switches and keep the squad clear of obstacles and enemies, and clicks the buttons of
// the fail and finish windows. It looks at the scene to decide, as a player looks at the screen, but acts on
// the game only through the pointer it returns for each frame.

#include "autoplay/LevelRecorder.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
#include <vector>

class BaseEnemy;
class Collider;
class Controller;
class DoorSwitch;
class MoveSaw;
class Node;
class PlayerMove;
class Rotater;

class Autopilot {
public:
    struct Pointer {
        bool Held = false;
        Vec2 Position; ///< screen pixels, origin lower left
    };
    using ReportCallBack = std::function<void(const LevelRecorder::Report&)>;

    /// Plays until `levels` levels have ended in a window; after a win it goes on with no thanks, after a
    /// loss with restart.
    explicit Autopilot(int levels, ReportCallBack onReport = {});

    /// The pointer for the coming frame, decided from the scene as the last frame left it.
    [[nodiscard]] Pointer Step();
    [[nodiscard]] bool Done() const noexcept { return static_cast<int>(mReports.size()) >= mLevels; }
    [[nodiscard]] const std::vector<LevelRecorder::Report>& Reports() const noexcept { return mReports; }

private:
    enum class Phase { Waiting, Starting, Running, Window };

    /// Something to keep clear of (a figure within `Reach` of its box dies) or to touch, as a box in x and z.
    struct Box {
        float X0 = 0, X1 = 0, Z0 = 0, Z1 = 0;
        float Reward = 0; ///< 0 for an obstacle
    };

    /// A collider the squad may meet, with what it belongs to: components of its object or of a parent, so
    /// they live as long as Source does.
    struct Solid {
        Handle<Collider> Source;
        const PlayerMove* Figure = nullptr;
        const DoorSwitch* Plate = nullptr;
        const MoveSaw* Saw = nullptr;     // of the collider or one of its parents
        const Rotater* Spinner = nullptr; // likewise
        const BaseEnemy* Enemy = nullptr;
    };

    /// Room in the scratch lists for everything the level holds.
    void reserveFor(const Controller& level);
    /// The level's colliders, taken once and kept until an object is made, rather than walked every frame.
    void refreshSolids(const Controller& squad);
    void look(const Controller& squad);
    /// The shift to aim for now, from candidates on a grid: clear of what lies ahead, onto what is worth
    /// touching, and reachable without sliding through what is beside the squad.
    [[nodiscard]] float bestShift();
    void steer(float shift);
    void clickWindow(const char* window);
    /// Whether the window's button has a size on the screen (a panel may pop in late).
    [[nodiscard]] static bool windowButtonShown(const char* window);

    int mLevels;
    ReportCallBack mOnReport;
    LevelRecorder mRecorder;
    std::vector<LevelRecorder::Report> mReports;
    Handle<Controller> mLevel;
    Phase mPhase = Phase::Waiting;
    int mWait = 0;        // frames before the next action
    int mClickStep = 0;   // 0 move over the button, 1 press, 2 release
    bool mRegrip = false; // lifted to press again at the middle
    Pointer mPointer;
    // What the squad sees ahead this frame
    std::vector<Collider*> mColliders; // scratch of refreshSolids
    std::vector<Solid> mSolids;
    bool mSolidsTaken = false;
    uint64_t mSolidsMade = 0;   // the scene's count of objects made when mSolids was taken
    std::vector<Vec2> mMembers; // x, z
    std::vector<Box> mBoxes;
    std::vector<const Node*> mBoxParents; // of each obstacle's collider (null for goals)
    float mMinX = 0, mMaxX = 0;
    // Per candidate shift: its cost, the part of it due to what is beside the squad, the goal rewarded there
    std::vector<float> mCost;
    std::vector<float> mImminent;
    std::vector<int> mClaimed;
};
