/*
 * Follows squad figures through touching others, being shot and dying, in levels spawned from
 * templates. Recruiting is judged by the controller's Players list, the figures' state, head
 * colour and animation; a shot by whether the figure is dead and inactive. The splash test copies
 * the scene's random generator, lets a figure die against a saw, then replays the draws in
 * ExpectedSplash and compares the saw's texture with the result pixel by pixel. That works only
 * while both sides draw in the same order.
 */
#include "game/actors/PlayerMove.h"
#include "engine/anim/Animator.h"
#include "engine/assets/ResourceStore.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/actors/BaseBullet.h"
#include "game/actors/MoveSaw.h"
#include "game/flow/Controller.h"
#include "tests/common/GameFixture.h"
#include "tests/common/TexturedBox.h"

#include <cmath>

namespace {

class PlayerMoveTest : public GameFixture {};

Rgba HeadColour(Node& figure) {
    return figure.Find(PlayerMove::kHeadPath)->GetComponent<Renderer>()->GetMaterial()->GetColor("_Color");
}

TEST_F(PlayerMoveTest, TouchingAnIdleFigureRecruitsItWithItsIdleLinkedFiguresInOrder) {
    SceneObject& level = Spawn("Levels/Recruit");
    Controller& controller = *level.GetComponent<Controller>();
    Node& root = level.GetNode();
    Frames(1);
    EXPECT_EQ(HeadColour(*root.Find("Idle/I")), Rgba::White());

    // Holding the pointer starts the run that brings the squad to the idle figure.
    Hold(270);
    ASSERT_TRUE(RunUntil([&] { return controller.Players.size() == 5; }, 120));
    const std::vector<Handle<Node>> expected = {
        Handle<Node>(root.Find("Squad/A")), Handle<Node>(root.Find("Squad/B")),
        Handle<Node>(root.Find("Idle/I")), Handle<Node>(root.Find("Idle/L1")),
        Handle<Node>(root.Find("Idle/L2"))};
    EXPECT_EQ(controller.Players, expected); // B, linked too, was in the squad already: not added twice
    for (const char* path : {"Idle/I", "Idle/L1", "Idle/L2"}) {
        Node& figure = *root.Find(path);
        EXPECT_EQ(figure.GetComponent<PlayerMove>()->CurState, PlayerMove::State::Move) << path;
        EXPECT_EQ(HeadColour(figure), (Rgba{0, 0.5f, 1, 1})) << path; // A's MoveColor: A touched I
        EXPECT_EQ(figure.GetComponent<Animator>()->GetInteger("animation"), 1) << path;
    }
    EXPECT_EQ(HeadColour(*root.Find("Squad/B")), (Rgba{1, 0.5f, 0, 1})); // its own MoveColor, unchanged
}

TEST_F(PlayerMoveTest, ASquadShotPassesThroughAFigureAndAnEnemyShotKillsIt) {
    struct Case {
        const char* bullet;
        bool fromEnemy;
        bool dies;
    };
    for (const Case c : {Case{"Bullets/Squad", false, false}, Case{"Bullets/Enemy", true, true}}) {
        SceneObject& level = Spawn("Levels/Run");
        Frames(1);
        PlayerMove& figure = Figure(level, "Squad/A");
        BaseBullet::CreateBullet(Template(c.bullet), {0, 0.5f, -3}, Vec3::Forward(), c.fromEnemy);
        // The run is never started, so the figure stays put; at 20 units per second a squad shot
        // covers 10 units in this time and has only 3 to go.
        Frames(30); // the shot crosses the figure
        EXPECT_EQ(figure.CurState == PlayerMove::State::Dead, c.dies) << c.bullet;
        EXPECT_EQ(figure.GetSceneObject().ActiveSelf(), !c.dies) << c.bullet;
        scene().Destroy(level);
        Frames(1);
    }
}

// The splash painting, modelled from the same random draws: the rays hit the saw's front face at the centre
// plus the drawn offset, which the box's mapping turns into a texture coordinate.
std::vector<bool> ExpectedSplash(Random rng, const Vec3& sawScale, int size) {
    std::vector<Vec2> uvs;
    // All 20 radius and angle pairs are drawn before the first splash size. Drawing the size
    // inside this loop would shift the sequence and move the later splashes.
    for (int n = 0; n < 20; ++n) {
        const float r = rng.Range(0.1f, 0.6f);
        const float angle = rng.Range(0.0f, 360.0f) * math::Deg2Rad;
        const Vec2 offset{r * std::cos(angle), r * std::sin(angle)};
        // The -z face maps u along -x and v along +y.
        uvs.push_back({0.5f - offset.x / sawScale.x, 0.5f + offset.y / sawScale.y});
    }
    std::vector<bool> green(static_cast<size_t>(size * size), false);
    for (const Vec2& uv : uvs) {
        const int a = rng.Range(20, 130);
        const int half = a / 2;
        // An offset of 0.5 on a saw 2 wide gives u = 0.5 - 0.25 = 0.25, which is pixel 32 of 128.
        const int cx = static_cast<int>(uv.x * static_cast<float>(size));
        const int cy = static_cast<int>(uv.y * static_cast<float>(size));
        // The window starts at the clamped corner and keeps its full length: with cx = 10 and a =
        // 60 it runs from 0 to 60, though the circle ends before 40. Only pixels strictly closer
        // than half are painted.
        for (int i = std::max(cy - half, 0); i <= std::max(cy - half, 0) + a && i < size; ++i)
            for (int j = std::max(cx - half, 0); j <= std::max(cx - half, 0) + a && j < size; ++j)
                if ((j - cx) * (j - cx) + (i - cy) * (i - cy) < half * half)
                    green[size_t(i * size + j)] = true;
    }
    return green;
}

TEST_F(PlayerMoveTest, DyingAgainstASawPaintsGreenSplashesIntoItsTextureAndNothingElse) {
    constexpr int kSize = 128;
    const Vec3 sawScale{2, 2, 0.5f};
    const Random draws = scene().GetRandom(); // nothing else in this level draws before the death
    SceneObject& level = Spawn("Levels/Run");
    Controller& controller = *level.GetComponent<Controller>();
    // With B out of both the squad and the scene, A's death is the last one, which logs "lose",
    // and nobody else can touch the saw.
    controller.Players.pop_back(); // A runs alone
    level.GetNode().Find("Squad/B")->Owner().SetActive(false);

    auto texture = std::make_shared<Texture2D>(kSize, kSize);
    texture->Fill(Rgba::White());
    // A copy of the loaded material takes the test's texture, so the loaded one keeps its own.
    auto material =
        std::make_shared<Material>(*scene().Service<ResourceStore>().Load<Material>("Materials/Blood"));
    material->SetTexture("_MainTex", texture);
    SceneObject& saw = scene().CreateObject("Saw");
    saw.GetNode().SetPosition({0, 1, 4});
    saw.GetNode().SetLocalScale(sawScale);
    {
        Scene::Batch batch(scene());
        saw.AddComponent<MeshCollider>().SharedMesh = MakeTexturedBox();
        saw.AddComponent<MeshFilter>().Shape = MeshShape::Box;
        saw.AddComponent<MeshRenderer>().SetSharedMaterial(material);
        // A saw that stands still keeps its centre at x = 0, the point the expected splashes are
        // measured from.
        saw.AddComponent<MoveSaw>().MoveSpeed = 0;
    }

    Hold(270);
    PlayerMove& figure = Figure(level, "Squad/A");
    ASSERT_TRUE(RunUntil([&] { return figure.CurState == PlayerMove::State::Dead; }, 120));
    EXPECT_EQ(mLog.Texts(LogLevel::Info), (std::vector<std::string>{"lose", "Saw", "(0.00, 1.00, 4.00)"}));

    const std::shared_ptr<Texture2D> painted = std::dynamic_pointer_cast<Texture2D>(
        saw.GetComponent<Renderer>()->GetMaterial()->GetTexture("_MainTex"));
    // The same texture object must still be in use: painting happens in place, so the pixels can
    // be read through texture below.
    ASSERT_EQ(painted, texture);
    const std::vector<bool> expected = ExpectedSplash(draws, sawScale, kSize);
    int greens = 0;
    int mismatches = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const bool green = expected[size_t(y * kSize + x)];
            greens += green;
            mismatches += texture->GetPixel(x, y) != (green ? Rgba::Green() : Rgba::White());
        }
    // Without these bounds a model that painted nothing, or all 16384 pixels, could still match.
    EXPECT_GT(greens, 500);
    EXPECT_LT(greens, kSize * kSize);
    EXPECT_EQ(mismatches, 0);
}

} // namespace
