// The whole squad stays on the screen: every figure's drawn bounds, projected with the main camera, inside
// the screen in every frame of an autopilot run of every shipped level, on tall phone screens and held
// sideways; in the fight every standing boss and its health bar too. The squad stands low on the screen, and
// the screen's top edge looks onto ground, never past the end of the ground into the sky.

#include "autoplay/Autopilot.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/UINode.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderView.h"
#include "game/actors/BaseBoss.h"
#include "game/flow/Controller.h"
#include "game/flow/GameManager.h"
#include "game/flow/Huds.h"
#include "tests/common/GameScene.h"
#include "tests/common/SceneRunner.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A budget of 5400 frames per level; the loop multiplies it by the number of levels, so time left
// over from a short level is available to a longer one.
constexpr int kFramesPerLevel = 60 * 90;
constexpr float kTrackMiddle = 0.95f; // where the levels put the camera node

// Starts inverted, so the first projected corner sets all four edges. A figure without a mesh
// keeps the inverted values, which pass the caller's edge tests.
struct ScreenBox {
    float X0 = 1e30f, Y0 = 1e30f, X1 = -1e30f, Y1 = -1e30f;
    bool Behind = false;
};

/// Corner `i` (0-7) of a mesh filter's bounds, in the world.
Vec3 WorldCorner(const MeshFilter& filter, const MeshBounds& b, int i) {
    return filter.GetNode().TransformPoint(
        {(i & 1) ? b.Max.x : b.Min.x, (i & 2) ? b.Max.y : b.Min.y, (i & 4) ? b.Max.z : b.Min.z});
}

/// What the figure's meshes cover on a screen of `size` seen through `view`.
ScreenBox Projected(const RenderView& view, Vec2 size, const Node& figure,
                    std::vector<MeshFilter*>& scratch) {
    ScreenBox box;
    scratch.clear();
    figure.Owner().GetComponentsInChildren<MeshFilter>(scratch);
    for (const MeshFilter* filter : scratch) {
        const auto mesh = filter->GetMesh();
        if (!mesh) continue;
        const MeshBounds& b = mesh->Bounds();
        for (int i = 0; i < 8; ++i) {
            const Vec3 p = view.WorldToScreenPoint(WorldCorner(*filter, b, i), size.x, size.y);
            box.Behind = box.Behind || p.z <= 0;
            box.X0 = std::min(box.X0, p.x);
            box.X1 = std::max(box.X1, p.x);
            box.Y0 = std::min(box.Y0, p.y);
            box.Y1 = std::max(box.Y1, p.y);
        }
    }
    return box;
}

/// The drawn boxes lying flat at or just below the track's top: the track's floor and the ground around it.
struct Flat {
    float X0, X1, Z0, Z1, Top;
};

void FindGround(const Node& level, std::vector<Flat>& out, std::vector<MeshFilter*>& scratch) {
    out.clear();
    scratch.clear();
    level.Owner().GetComponentsInChildren<MeshFilter>(scratch);
    for (const MeshFilter* filter : scratch) {
        const auto mesh = filter->GetMesh();
        if (!mesh) continue;
        const MeshBounds& b = mesh->Bounds();
        Flat f{1e30f, -1e30f, 1e30f, -1e30f, -1e30f};
        for (int i = 0; i < 8; ++i) {
            const Vec3 p = WorldCorner(*filter, b, i);
            f = {std::min(f.X0, p.x), std::max(f.X1, p.x), std::min(f.Z0, p.z), std::max(f.Z1, p.z),
                 std::max(f.Top, p.y)};
        }
        if (f.Top <= 0.01f && f.Top >= -1.0f && f.X1 - f.X0 >= 8.0f) out.push_back(f);
    }
}

/// Whether the ray through the point `ndcX` of the screen's top edge looks onto ground: it meets some within
/// `far`, or it comes down to the lowest ground only where the fog hides everything (from `fogEnd` on).
bool TopEdgeOnGround(const RenderView& view, float ndcX, float far, float fogEnd,
                     const std::vector<Flat>& ground) {
    const glm::mat4 back = glm::inverse(view.Projection * view.View);
    const glm::vec4 n = back * glm::vec4(ndcX, 1.0f, -1.0f, 1.0f);
    const glm::vec4 f = back * glm::vec4(ndcX, 1.0f, 1.0f, 1.0f);
    const glm::vec3 from = glm::vec3(n) / n.w;
    const glm::vec3 dir = glm::normalize(glm::vec3(f) / f.w - from);
    if (dir.y >= 0) return false; // the sky above the horizon
    float lowest = 1e30f;
    for (const Flat& g : ground) {
        lowest = std::min(lowest, g.Top);
        if (from.y <= g.Top) continue;
        const float t = (g.Top - from.y) / dir.y;
        const glm::vec3 hit = from + dir * t;
        if (t <= far && hit.x >= g.X0 && hit.x <= g.X1 && hit.z >= g.Z0 && hit.z <= g.Z1) return true;
    }
    return !ground.empty() && (lowest - from.y) / dir.y >= fogEnd;
}

bool Inside(const ScreenBox& box, Vec2 screen) {
    return !box.Behind && box.X0 >= 0 && box.Y0 >= 0 && box.X1 <= screen.x && box.Y1 <= screen.y;
}

// The parameter is the screen size in pixels; the whole playthrough is repeated for each value.
class SquadInView : public ::testing::TestWithParam<Vec2> {};

} // namespace

TEST_P(SquadInView, EveryFigureIsOnTheScreenInEveryFrameOfEveryLevel) {
    const Vec2 screen = GetParam();
    LogCapture quiet;
    SceneRunner run;
    Scene& scene = run.scene();
    scene.SetScreenSize(screen);
    ASSERT_TRUE(StartGameScene(scene));
    const int levels = GameManager::Instance->MaxLevel;

    Autopilot pilot(levels);
    std::vector<MeshFilter*> scratch;
    int checked = 0, fightFrames = 0;
    std::vector<BaseBoss*> bosses;
    std::string failures;
    int failureCount = 0;
    // Where the lowest feet stand during the run of the first level and the horde, as a share of the screen's
    // height from its top.
    std::vector<float> lowest[2];
    std::vector<Flat> ground;
    const Controller* groundOf = nullptr;
    int skyFrames = 0;
    for (int frame = 0; frame < levels * kFramesPerLevel && !pilot.Done(); ++frame) {
        const Autopilot::Pointer p = pilot.Step();
        Input::Current().FeedPointer(p.Held, p.Position);
        run.Frames(1);
        const Controller* level = Controller::Instance.Get();
        const Camera* camera = Camera::Main();
        if (!level || !camera) continue;
        // The camera node runs straight on, as the controller moves it; only the view under it follows.
        if (level->Cam.Get() && level->Cam->Position().x != kTrackMiddle && ++failureCount <= 5)
            failures += fmt::format("frame {}: the camera node left the middle of the track\n", frame);
        RenderView view; // the camera's matrices, once a frame
        view.View = camera->ViewMatrix();
        view.Projection = camera->ProjectionMatrix();
        if (groundOf != level) FindGround(level->GetNode(), ground, scratch);
        groundOf = level;
        for (const float x : {-1.0f, 0.0f, 1.0f}) {
            if (TopEdgeOnGround(view, x, camera->FarClip, camera->FogEnd, ground)) continue;
            if (++skyFrames <= 5)
                failures += fmt::format("frame {} level {}: the top edge at {} sees past the ground\n", frame,
                                        GameManager::Instance->CurLevel, x);
            break;
        }
        const int curLevel = GameManager::Instance->CurLevel;
        float lowY = 1e30f;
        for (const Handle<Node>& member : level->Players) {
            const Node* figure = member.Get();
            if (!figure || !figure->Owner().ActiveInHierarchy()) continue;
            const ScreenBox box = Projected(view, screen, *figure, scratch);
            lowY = std::min(lowY, box.Y0);
            ++checked;
            if (Inside(box, screen)) continue;
            if (++failureCount <= 5)
                failures += fmt::format("frame {} level {} {}: x {:.0f}..{:.0f}, y {:.0f}..{:.0f}{}\n", frame,
                                        GameManager::Instance->CurLevel, figure->Name(), box.X0, box.X1,
                                        box.Y0, box.Y1, box.Behind ? ", behind the camera" : "");
        }
        if (level->IsMoving() && !level->InBossStage() && lowY < 1e30f && (curLevel == 1 || curLevel == 6))
            lowest[curLevel == 6].push_back(1.0f - lowY / screen.y);
        // The fight: every boss that fights, and every bar.
        bosses.clear();
        if (level->BossGroup.Get()) level->BossGroup->Owner().GetComponentsInChildren<BaseBoss>(bosses);
        bool fight = false;
        for (const BaseBoss* boss : bosses) {
            if (boss->CurBossState != BaseBoss::BossState::Attacking) continue;
            fight = true;
            const ScreenBox box = Projected(view, screen, boss->GetNode(), scratch);
            if (!Inside(box, screen) && ++failureCount <= 5)
                failures += fmt::format("frame {} level {} boss {}: x {:.0f}..{:.0f}, y {:.0f}..{:.0f}\n",
                                        frame, GameManager::Instance->CurLevel, boss->GetNode().Name(),
                                        box.X0, box.X1, box.Y0, box.Y1);
        }
        if (!fight) continue;
        ++fightFrames;
        for (const Node* bar : Huds::Instance()->HudRoot->Children()) {
            const Node* image = bar->Find("Image");
            if (!bar->Owner().ActiveInHierarchy() || !image) continue;
            const Rect r = image->AsUI()->ScreenRect();
            if (r.x >= 0 && r.y >= 0 && r.x + r.width <= screen.x && r.y + r.height <= screen.y) continue;
            if (++failureCount <= 5)
                failures +=
                    fmt::format("frame {} level {} a bar: x {:.0f}..{:.0f}, y {:.0f}..{:.0f}\n", frame,
                                GameManager::Instance->CurLevel, r.x, r.x + r.width, r.y, r.y + r.height);
        }
    }
    ASSERT_TRUE(pilot.Done()) << pilot.Reports().size() << " levels ended";
    EXPECT_GT(checked, 1000);
    EXPECT_GT(fightFrames, levels * 200) << "every level's fight was watched";
    EXPECT_EQ(failureCount, 0) << "figures off the screen, the first of them:\n" << failures;
    EXPECT_EQ(skyFrames, 0) << "frames whose top edge sees the sky below the horizon:\n" << failures;
    // Nine run frames in ten show the lowest feet in the screen's lowest fifth; at a recruit or a death the
    // view settles over a third of a second.
    for (int i = 0; i < 2; ++i) {
        std::vector<float>& shares = lowest[i];
        ASSERT_GT(shares.size(), 600u) << "level " << (i ? 6 : 1) << "'s run was watched";
        std::sort(shares.begin(), shares.end());
        const float tenth = shares[shares.size() / 10];
        const float median = shares[shares.size() / 2];
        EXPECT_GT(tenth, 0.8f) << "level " << (i ? 6 : 1) << ": the lowest feet sit at " << median
                               << " of the height in the middle of the run";
        RecordProperty(fmt::format("level{}_lowest_feet_median", i ? 6 : 1), fmt::format("{:.3f}", median));
    }
}

// Two portrait screens of the same width, 16:9 and the taller 21:9, and one landscape screen.
INSTANTIATE_TEST_SUITE_P(PhoneScreens, SquadInView,
                         ::testing::Values(Vec2{540, 960}, Vec2{540, 1260}, Vec2{1280, 720}),
                         [](const ::testing::TestParamInfo<Vec2>& param) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the sizes must be whole numbers: 540 by 960 becomes
                             // 540x960.
                             return fmt::format("{}x{}", param.param.x, param.param.y);
                         });
