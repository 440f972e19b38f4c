// The boss fight as it is drawn: hits flash the boss, yet a squad of two hundred shooters does not turn it
// into a strobe.

#include "autoplay/Autopilot.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderView.h"
#include "game/actors/BaseBoss.h"
#include "game/flow/Controller.h"
#include "game/flow/GameManager.h"
#include "tests/common/GameScene.h"
#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// A limit of 5400 frames, so that a run in which the pilot never finishes still ends and fails at
// the check after the loop.
constexpr int kFramesPerLevel = 60 * 90;
constexpr int kHordeLevel = 6;

/// The colour each of the boss's renderers draws with this frame.
std::vector<Rgba> DrawnColours(BaseBoss& boss, std::vector<DrawItem>& scratch) {
    // Colours are gathered in renderer order and later compared as whole lists, so one differing
    // draw item is enough to count the boss as lit.
    std::vector<Rgba> colours;
    for (MeshRenderer* r : boss.GetSceneObject().GetComponentsInChildren<MeshRenderer>()) {
        // AppendDrawItems adds to the list, so without this the previous renderer's colours would
        // be collected again.
        scratch.clear();
        r->AppendDrawItems(scratch);
        for (const DrawItem& item : scratch)
            colours.push_back(item.Color);
    }
    return colours;
}

} // namespace

TEST(BossFight, TheHordesBossShowsItsOwnColourInMostFightFrames) {
    LogCapture quiet;
    SceneRunner run;
    Scene& scene = run.scene();
    ASSERT_TRUE(StartGameScene(scene, kHordeLevel));
    Autopilot pilot(1);
    std::map<const BaseBoss*, std::vector<Rgba>> own; // as drawn while it waits to fight, never hit yet
    std::vector<BaseBoss*> bosses;
    std::vector<DrawItem> scratch;
    int fight = 0, flashed = 0, starts = 0;
    bool wasFlashed = false;
    for (int frame = 0; frame < kFramesPerLevel && !pilot.Done(); ++frame) {
        const Autopilot::Pointer p = pilot.Step();
        // The pilot's pointer is fed in before the frame runs, so that frame can act on it.
        Input::Current().FeedPointer(p.Held, p.Position);
        run.Frames(1);
        const Controller* level = Controller::Instance.Get();
        if (!level || !level->BossGroup.Get()) continue;
        bosses.clear();
        level->BossGroup->Owner().GetComponentsInChildren<BaseBoss>(bosses);
        for (BaseBoss* boss : bosses) {
            // Overwritten in each waiting frame, so the last one before the fight is the
            // reference.
            if (boss->CurBossState == BaseBoss::BossState::Scrowl) own[boss] = DrawnColours(*boss, scratch);
            if (boss->CurBossState != BaseBoss::BossState::Attacking || !own.count(boss)) continue;
            // Counts bosses, not frames: two bosses attacking in one frame add 2.
            ++fight;
            const bool lit = DrawnColours(*boss, scratch) != own[boss];
            flashed += lit ? 1 : 0;
            // Counts the change from unlit to lit, so three lit frames in a row are three in
            // flashed but one start.
            starts += lit && !wasFlashed ? 1 : 0;
            wasFlashed = lit;
        }
    }
    ASSERT_TRUE(pilot.Done());
    ASSERT_EQ(pilot.Reports().front().Window, "FinishUI");
    // Also keeps the share below meaningful, since with no fight frames 0 <= 0 would pass.
    ASSERT_GT(fight, 120) << "a fight of a few seconds";
    EXPECT_GT(starts, fight / 30) << "hits still show: about a flash every quarter second";
    // At most a third may be lit, tested without division: of 600 fight frames, 200 lit pass and
    // 201 fail.
    EXPECT_LE(flashed * 3, fight) << flashed << " of " << fight << " fight frames flashed";
}
