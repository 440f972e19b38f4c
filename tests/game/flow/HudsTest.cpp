#include "game/flow/Huds.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// The shipped bar template, a main camera looking along +z from z = -10, and a followed node at the origin.
class HudsFixture : public ::testing::Test {
protected:
    HudsFixture() {
        Scene& s = run.scene();
        huds = ResourceStore::Current()
                   .Load<ObjectTemplate>("Prefabs/UI/Huds")
                   ->Instantiate(s)
                   .GetComponent<Huds>();
        SceneObject& cam = s.CreateObject("Camera");
        cam.GetNode().SetPosition(Vec3(0, 0, -10));
        cam.AddComponent<Camera>();
        level = &s.CreateObject("Level");
        boss = &s.CreateObject("Boss", &level->GetNode()).GetNode();
    }

    size_t barCount() const { return huds->HudRoot->ChildCount(); }
    Node& bar(size_t i = 0) const { return huds->HudRoot->Child(i); }
    float fill(const Node& b) const { return b.Find("Image/Progress")->GetComponent<Image>()->FillAmount(); }
    std::string text(const Node& b) const {
        return b.Find("Image/ProgressTxt")->GetComponent<Text>()->GetText();
    }
    Vec2 anchored(const Node& b) const { return b.AsUI()->AnchoredPosition; }
    Vec2 screenOf(const Node& n) const {
        const Vec3 p = Camera::Main()->WorldToScreenPoint(n.Position());
        return {p.x, p.y};
    }

    SceneRunner run;
    LogCapture log;
    Huds* huds = nullptr;
    SceneObject* level = nullptr;
    Node* boss = nullptr;
};

TEST_F(HudsFixture, RefreshCreatesTheBarOnceThenUpdatesFillAndText) {
    ASSERT_NE(huds, nullptr);
    EXPECT_EQ(Huds::Instance(), huds);
    huds->RefreshHud(*boss, 20, 20);
    ASSERT_EQ(barCount(), 1u);
    EXPECT_FLOAT_EQ(fill(bar()), 1.0f);
    EXPECT_EQ(text(bar()), "20");
    huds->RefreshHud(*boss, 20, 15);
    ASSERT_EQ(barCount(), 1u);
    EXPECT_FLOAT_EQ(fill(bar()), 0.75f);
    EXPECT_EQ(text(bar()), "15");
    // The boss's entrance adding its bar after an early hit keeps the one bar.
    huds->AddHud(*boss, 20, 14);
    ASSERT_EQ(barCount(), 1u);
    EXPECT_FLOAT_EQ(fill(bar()), 0.7f);
    EXPECT_EQ(text(bar()), "14");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(HudsFixture, BarIsACopyOfTheInactiveModelThatFollowsItsNode) {
    boss->SetPosition(Vec3(1, 2, 0));
    huds->AddHud(*boss, 10, 4);
    EXPECT_FALSE(huds->HudTemp->Owner().ActiveSelf());
    ASSERT_EQ(barCount(), 1u);
    EXPECT_TRUE(bar().Owner().ActiveInHierarchy());
    EXPECT_EQ(anchored(bar()), screenOf(*boss));
    // The bar sits over the node on screen: its pivot is where the node projects to.
    const Rect r = bar().AsUI()->ScreenRect();
    EXPECT_FLOAT_EQ(r.x + r.width / 2, screenOf(*boss).x);
    EXPECT_FLOAT_EQ(r.y, screenOf(*boss).y);

    boss->SetPosition(Vec3(-2, 0, 5));
    level->SetActive(false); // an inactive node still exists: its bar follows it
    run.Frames(1);
    EXPECT_EQ(anchored(bar()), screenOf(*boss));
}

TEST_F(HudsFixture, OnALargerScreenTheBarGrowsWithTheWindowsAndKeepsItsPlaceOnItsNode) {
    // Where the bar's picture sits relative to the node's screen point, in parts of the screen width.
    auto placed = [&](Vec2 screen) {
        run.scene().SetScreenSize(screen);
        run.Frames(1); // the windows' scaler takes the new size
        huds->RefreshHud(*boss, 10, 5);
        run.Frames(1);
        const Rect r = bar().Find("Image")->AsUI()->ScreenRect();
        const Vec2 at = screenOf(*boss);
        EXPECT_EQ(anchored(bar()), at) << "the bar root stays at one unit per pixel";
        return Rect{(r.x - at.x) / screen.x, (r.y - at.y) / screen.x, r.width / screen.x,
                    r.height / screen.x};
    };
    const Rect small = placed({540, 960});
    const Rect large = placed({1080, 1920});
    EXPECT_NEAR(large.x, small.x, 1e-5f);
    EXPECT_NEAR(large.y, small.y, 1e-5f) << "lifted as far above the node, for its size";
    EXPECT_NEAR(large.width, small.width, 1e-5f);
    EXPECT_NEAR(large.height, small.height, 1e-5f);
    // Laid out in its own units, drawn at its scale on the screen: the canvas bakes it at 32 pixels.
    const Node& label = *bar().Find("Image/ProgressTxt");
    EXPECT_EQ(std::lround(static_cast<float>(label.GetComponent<Text>()->PixelSize()) *
                          label.AsUI()->ScreenScale().y),
              32);
}

TEST_F(HudsFixture, FollowStepSkipsDestroyedNodesAndClearedBars) {
    SceneObject& other = run.scene().CreateObject("Survivor");
    huds->AddHud(*boss, 10, 10);
    huds->AddHud(other.GetNode(), 5, 1);
    ASSERT_EQ(barCount(), 2u);
    const Vec2 bossBarAt = anchored(bar(0));
    run.scene().Destroy(*level);
    run.Frames(1);
    other.GetNode().SetPosition(Vec3(3, 0, 0));
    run.Frames(1);
    EXPECT_EQ(anchored(bar(0)), bossBarAt);
    EXPECT_EQ(anchored(bar(1)), screenOf(other.GetNode()));

    huds->ClearHuds();
    run.Frames(2);
    EXPECT_EQ(barCount(), 0u);
    EXPECT_TRUE(log.Lines().empty());
    // A node that outlived the clear gets a fresh bar.
    huds->RefreshHud(other.GetNode(), 5, 2);
    ASSERT_EQ(barCount(), 1u);
    EXPECT_EQ(text(bar()), "2");
}

TEST_F(HudsFixture, DeleteHudDestroysTheBarAndForgetsIt) {
    huds->AddHud(*boss, 3, 3);
    huds->DeleteHud(*boss);
    run.Frames(1);
    EXPECT_EQ(barCount(), 0u);
    huds->RefreshHud(*boss, 3, 1);
    EXPECT_EQ(barCount(), 1u);
}

TEST_F(HudsFixture, SecondHudsDestroysItselfAndTheFirstSurvivesLevelLoads) {
    SceneObject& second =
        ResourceStore::Current().Load<ObjectTemplate>("Prefabs/UI/Huds")->Instantiate(run.scene());
    const Handle<SceneObject> secondHandle(second);
    run.scene().UnloadAll();
    run.Frames(1);
    EXPECT_FALSE(secondHandle.IsAlive());
    EXPECT_EQ(Huds::Instance(), huds);
    EXPECT_TRUE(huds->GetSceneObject().ActiveInHierarchy());
}

} // namespace
