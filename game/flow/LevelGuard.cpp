/*
 * Watches the current level from frame to frame and returns a message when it cannot be played: no
 * controller, a stopped controller, or too much game time. Each level instance is reported at most
 * once.
 */
#include "game/flow/LevelGuard.h"

#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/flow/Controller.h"
#include "game/flow/GameManager.h"

#include <fmt/format.h>

std::optional<std::string> LevelGuard::Watch() {
    const GameManager* manager = GameManager::Instance.Get();
    Node* level = manager ? manager->LevelRoot() : nullptr;
    if (!level) return std::nullopt;
    // Compares the root node, not the level number, so a restart of the same level also resets the
    // frame count, the clock and the failure flag.
    if (level != mLevel.Get()) {
        mLevel = Handle<Node>(*level);
        mFrames = 0;
        // A negative start means the clock waits for the first touch; until then the time limit
        // cannot trip.
        mStart = mFromFirstTouch ? -1.0f : Time::GameTime();
        mFailed = false;
    }
    ++mFrames;
    if (mStart < 0 && Input::Current().PointerPressed()) mStart = Time::GameTime();
    if (mFailed) return std::nullopt;

    const Controller* controller = Controller::Instance.Get();
    // A level's controller is made with it; by its second frame the previous level's is gone.
    if (controller && !controller->GetSceneObject().GetNode().IsChildOf(*level)) controller = nullptr;
    std::string why;
    if (!controller && mFrames > 1)
        why = "it has no Controller";
    else if (controller && controller->HasStopped())
        why = "its Controller stopped on a content error";
    else if (mStart >= 0 && Time::GameTime() - mStart > kLevelTimeLimit)
        why = fmt::format("it has not ended after {:.0f} s of game time", kLevelTimeLimit);
    if (why.empty()) return std::nullopt;
    mFailed = true;
    return fmt::format("level {} cannot be played: {}", manager->CurLevel, why);
}
