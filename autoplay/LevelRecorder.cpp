/*
 * Follows one level from frame to frame and sums it up when its window opens. Watch starts afresh
 * when the current controller's handle changes, then notes start times and squad members as they
 * appear. Once a window is open it calls score, which combines these notes with the state of the
 * figures and enemies at that moment. Watch has to run during play, since times and joins it did
 * not see cannot be recovered at the end.
 */
#include "autoplay/LevelRecorder.h"

#include "engine/core/Time.h"
#include "framework/UIManager.h"
#include "game/actors/BaseBoss.h"
#include "game/actors/PlayerMove.h"
#include "game/flow/Controller.h"
#include "game/flow/GameManager.h"

#include <fmt/format.h>

#include <algorithm>

std::optional<LevelRecorder::Report> LevelRecorder::Watch() {
    Controller* level = Controller::Instance.Get();
    if (!level) return std::nullopt;
    if (Handle<Controller>(level) != mLevel) {
        mLevel = Handle<Controller>(level);
        // Room for every figure and enemy of the level, so that watching it allocates nothing.
        mEnemies.clear();
        LevelRoot(*level).Owner().GetComponentsInChildren<BaseEnemy>(mEnemies, true);
        mSeen.clear();
        mSeen.reserve(LevelRoot(*level).Owner().GetComponentsInChildren<PlayerMove>(true).size());
        mSeen.insert(mSeen.end(), level->Players.begin(), level->Players.end());
        mStartSquad = mSeen.size();
        mRunStart = mBossStart = -1;
        mSquadAtBoss = 0;
        mReported = false;
    }
    const float now = Time::GameTime();
    // A level that enters the boss stage without moving first gets both start times in the same
    // frame, so its run lasts 0 seconds.
    if (mRunStart < 0 && (level->IsMoving() || level->InBossStage())) mRunStart = now;
    if (mBossStart < 0 && level->InBossStage()) {
        mBossStart = now;
        mSquadAtBoss =
            static_cast<int>(std::count_if(level->Players.begin(), level->Players.end(),
                                           [](const Handle<Node>& member) { return member.Get(); }));
    }
    // Nodes are added and never taken out during a level, so a figure that has left Players can
    // still be counted as lost.
    for (const Handle<Node>& member : level->Players)
        if (std::find(mSeen.begin(), mSeen.end(), member) == mSeen.end()) mSeen.push_back(member);
    if (mReported) return std::nullopt;

    const UIManager& ui = UIManager::Instance();
    const char* window = ui.IsUIOpened("FinishUI") ? "FinishUI"
                         : ui.IsUIOpened("FailUI") ? "FailUI"
                                                   : nullptr;
    if (!window) return std::nullopt;
    mReported = true;
    return score(*level, window);
}

const Node& LevelRecorder::LevelRoot(const Controller& level) {
    const Node* root = &level.GetNode();
    while (root->Parent())
        root = root->Parent();
    return *root;
}

LevelRecorder::Report LevelRecorder::score(const Controller& level, const char* window) {
    Report r;
    r.Window = window;
    const float now = Time::GameTime();
    // With the run started at 2.0, the boss stage at 21.6 and the window at 27.7, the run is 19.6
    // s and the boss 6.1 s.
    if (mRunStart >= 0) r.RunSeconds = (mBossStart >= 0 ? mBossStart : now) - mRunStart;
    if (mBossStart >= 0) r.BossSeconds = now - mBossStart;
    r.SquadAtBoss = mSquadAtBoss;
    if (const GameManager* manager = GameManager::Instance.Get()) r.Level = manager->CurLevel;
    // The starting squad fills the front of mSeen: 3 at the start and 8 seen make 5 recruited.
    r.Recruited = static_cast<int>(mSeen.size() - mStartSquad);
    for (const Handle<Node>& member : mSeen) {
        const Node* node = member.Get();
        const PlayerMove* figure = node ? node->GetComponent<PlayerMove>() : nullptr;
        if (figure && figure->CurState == PlayerMove::State::Dead) ++r.Lost;
    }
    // Enemies killed are inactive, so look at inactive ones too.
    mEnemies.clear();
    LevelRoot(level).Owner().GetComponentsInChildren<BaseEnemy>(mEnemies, true);
    for (const BaseEnemy* enemy : mEnemies) {
        const bool dead = enemy->CurState == BaseEnemy::State::Dead;
        if (const auto* boss = dynamic_cast<const BaseBoss*>(enemy)) {
            ++r.Bosses;
            r.BossesKilled += dead ? 1 : 0;
            // Hit points below zero count as 0, so bosses at -20 and 50 leave 50, not 30.
            r.BossHp += std::max(boss->HP, 0);
        } else if (dead) {
            ++r.Killed;
        }
    }
    return r;
}

std::string LevelRecorder::Format(const Report& r) {
    const std::string bosses =
        r.Bosses > 1 ? fmt::format(" ({} of {} bosses down)", r.BossesKilled, r.Bosses) : "";
    return fmt::format(
        "level {}: recruited {}, lost {}, killed {}, boss hp {}{}, window {}, squad at boss {} "
        "(run {:.1f} s, boss {:.1f} s)",
        r.Level, r.Recruited, r.Lost, r.Killed, r.BossHp, bosses, r.Window, r.SquadAtBoss, r.RunSeconds,
        r.BossSeconds);
}
