/*
 * Breaks one precondition of a level at a time and checks that exactly one error is logged and
 * that the level ends in the state the row asks for. Each row of kCases supplies the damage, the
 * full error text and that final check. One test walks the table, spawning a fresh level per row
 * and putting the shared window settings back before the next.
 */
#include "engine/physics/Collider.h"
#include "framework/UIManager.h"
#include "game/actors/PlayerMove.h"
#include "game/flow/Controller.h"
#include "tests/common/GameFixture.h"

#include <functional>

namespace {

struct ErrorCase {
    const char* name;
    std::function<void(GameFixture&, SceneObject* level)> breakIt; // null before the spawn
    std::string error;
    std::function<bool(SceneObject& level)> stopped; // the component at fault stopped
    bool beforeSpawn = false; // broken before the level is made (the controller opens its window then)
};

Controller& ControllerOf(SceneObject& level) {
    return *level.GetComponent<Controller>();
}
PlayerMove& FigureA(SceneObject& level) {
    return *level.GetNode().Find("Squad/A")->GetComponent<PlayerMove>();
}

const ErrorCase kCases[] = {
    {"NoCam", [](GameFixture&, SceneObject* level) { ControllerOf(*level).Cam.Reset(); },
     "Controller on 'Run': Cam is not set; the controller stops",
     [](SceneObject& level) { return !ControllerOf(level).Enabled() && !ControllerOf(level).IsMoving(); }},
    {"NoBossPoint", [](GameFixture&, SceneObject* level) { ControllerOf(*level).BossPoint.Reset(); },
     "Controller on 'Run': BossPoint is not set; the controller stops",
     [](SceneObject& level) { return !ControllerOf(level).Enabled(); }},
    {"NoHead",
     [](GameFixture& f, SceneObject* level) {
         // Removed at once, so the head is already gone when the level runs its first frame.
         f.scene().DestroyImmediate(level->GetNode().Find("Squad/A/Stickman_heads_sphere")->Owner());
     },
     "PlayerMove on 'A': Stickman_heads_sphere is missing; the figure stops",
     [](SceneObject& level) { return !FigureA(level).Enabled(); }},
    {"ObstacleWithoutTexture",
     [](GameFixture& f, SceneObject*) {
         SceneObject& wall = f.scene().CreateObject("Wall");
         wall.GetNode().SetPosition({0, 1, 3});
         wall.AddComponent<BoxCollider>().Size = {1, 2, 0.5f}; // in A's way, not B's
     },
     "PlayerMove on 'A': obstacle 'Wall' has no renderer with a _MainTex texture to splash; nothing is "
     "painted",
     [](SceneObject& level) { return FigureA(level).CurState == PlayerMove::State::Dead; }},
    {"MissingWindow", [](GameFixture&, SceneObject*) { UIManager::Instance().UIPath = "Prefabs/Missing/"; },
     "Controller on 'Run': window \"GameUI\" cannot be opened; the controller stops",
     [](SceneObject& level) { return !ControllerOf(level).Enabled(); }, true},
};

class ContentErrorTest : public GameFixture {};

TEST_F(ContentErrorTest, EachBrokenPreconditionLogsOneErrorNamingObjectComponentAndFieldAndThatPartStops) {
    for (const ErrorCase& c : kCases) {
        // Errors of the previous row would otherwise be compared with this row's.
        mLog.Clear();
        if (c.beforeSpawn) c.breakIt(*this, nullptr);
        SceneObject& level = Spawn("Levels/Run");
        if (!c.beforeSpawn) c.breakIt(*this, &level);
        // The press starts the run; 90 frames at 6 units per second are enough for 9 units, well
        // past the wall at z = 3.
        Hold(270);
        Frames(90);
        // Only lines that name a component "on" an object are compared, so errors logged in
        // another form do not fail the row.
        std::vector<std::string> ours;
        for (const std::string& line : mLog.Texts(LogLevel::Error))
            if (line.find(" on '") != std::string::npos) ours.push_back(line);
        // Comparing the whole list also fails a repeated error, not just a wrong or absent one.
        EXPECT_EQ(ours, std::vector<std::string>{c.error}) << c.name;
        EXPECT_TRUE(c.stopped(level)) << c.name;
        scene().Destroy(level);
        // The window manager does not belong to the level: open windows and the changed path must
        // be put back here, or they would carry over into the next use.
        UIManager::Instance().CloseAll();
        UIManager::Instance().UIPath = "Prefabs/UI/";
        Release();
        Frames(1);
    }
}

} // namespace
