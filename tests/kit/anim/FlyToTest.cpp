/*
 * Drives items through a hop along curves and then a flight to a target, both alone and launched
 * by a group that copies a template. The fixture's group gets items through AddItem, and the tests
 * step frames by hand until items land, which calls OnHitTarget and puts them in the group's pool.
 * Hops run on real time and flights on scaled time, so a test must step enough frames for the hop
 * before it looks at the flight. The last test checks the same fields in a template file instead
 * of a running scene.
 */
#include "anim/AutoFlyItem.h"
#include "anim/AutoFlyTo.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/ValidateAll.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/UINode.h"
#include "tests/common/SceneRunner.h"
#include "tests/common/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Sixty of these make the one-second hop, and at the fixture's speed of 600 a flight covers 10
// units in each.
constexpr float kFrame = 1.0f / 60.0f;

/// A group at the origin with an inactive item template that hops 100 units up over one second, and a
/// target far up the y axis.
class FlyTo : public ::testing::Test {
protected:
    FlyTo() {
        Scene& s = run.scene();
        SceneObject& model = s.CreateObject("Star");
        AutoFlyItem& item = model.AddComponent<AutoFlyItem>();
        // x stays flat and y climbs evenly, so the height at any time is easy to work out: after
        // half the duration it is 50 of the 100 units.
        item.XJumpCurve = Curve::Linear(0, 0, 1, 0);
        item.YJumpCurve = Curve::Linear(0, 0, 1, 1);
        item.Duration = 1;
        item.Speed = 600;
        model.SetActive(false);
        target = &s.CreateObject("Counter");
        target->GetNode().SetPosition({0, 1000, 0});
        groupObj = &s.CreateObject("Burst");
        group = &groupObj->AddComponent<AutoFlyTo>();
        group->Item = Handle<Node>(&model.GetNode());
        group->Target = Handle<Node>(&target->GetNode());
        // The flag is read inside the callback, because afterwards it could not tell whether the
        // group went off before or after the call.
        group->OnHitTarget = [this] { hits.push_back(groupObj->ActiveSelf()); };
    }
    // Copies are children of the group in the order they were made, and they stay there when
    // pooled, so an index remains usable after landing.
    AutoFlyItem& flying(size_t i) { return *groupObj->GetNode().Child(i).GetComponent<AutoFlyItem>(); }
    Vec3 at(size_t i) { return groupObj->GetNode().Child(i).Position(); }

    SceneRunner run;
    SceneObject* target = nullptr;
    SceneObject* groupObj = nullptr;
    AutoFlyTo* group = nullptr;
    std::vector<bool> hits; // the group's own active flag at each call
};

TEST_F(FlyTo, AnItemHopsAlongTheCurvesInRealTimeThenFliesWithoutMovingOnTheTurningFrame) {
    group->AddItem({10, 20, 5});
    ASSERT_EQ(group->InFlight(), 1u);
    run.Frames(30, kFrame); // half the hop
    EXPECT_NEAR(at(0).y, 20 + 50, 0.5f);
    EXPECT_FLOAT_EQ(at(0).x, 10);
    EXPECT_FLOAT_EQ(at(0).z, 5); // the hop leaves z alone
    run.Frames(30, kFrame);
    EXPECT_EQ(flying(0).CurState, AutoFlyItem::State::Fly);
    // The hop has ended at 20 + 100 = 120 and the state is already Fly, but the flight has not
    // moved the item yet.
    const Vec3 turned = at(0);
    EXPECT_NEAR(turned.y, 120, 0.5f);
    run.Frames(1, kFrame);
    const Vec3 dir = Vec3(target->GetNode().Position() - turned).Normalized();
    // One flight frame is 10 units straight towards the target.
    const Vec3 expected = turned + dir * (600 * kFrame);
    EXPECT_NEAR(at(0).x, expected.x, 1e-3f);
    EXPECT_NEAR(at(0).y, expected.y, 1e-3f);
}

TEST_F(FlyTo, WhileFrameTimeIsPausedHopsRunOnAndFlightsStandStill) {
    run.scene().GetClock().SetTimeScale(0);
    group->AddItem({0, 0, 0});
    // The hop uses up 60 of these frames at time scale 0; the rest are flight frames, in which no
    // scaled time passes.
    run.Frames(70, kFrame);
    EXPECT_EQ(flying(0).CurState, AutoFlyItem::State::Fly);
    const Vec3 still = at(0);
    run.Frames(30, kFrame);
    EXPECT_EQ(at(0), still);
}

TEST_F(FlyTo, AMovingTargetIsFollowedAndTheFlightEndsWithinTheArrivalDistance) {
    group->AddItem({0, 0, 0});
    run.Frames(61, kFrame);
    // The item has begun flying upwards by now, so it reaches this place only if the direction is
    // taken anew during the flight.
    target->GetNode().SetPosition({800, 100, 0}); // off to the side
    // The limit ends the loop if the item never lands; the way of about 800 units needs some 80
    // frames.
    for (int i = 0; i < 300 && hits.empty(); ++i)
        run.Frames(1, kFrame);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_LT(Vec3::Distance(at(0), target->GetNode().Position()), AutoFlyItem::kArriveDistance);
    // Landing happens on the first frame inside the arrival distance, so the item can be at most
    // one step of 10 units deeper.
    EXPECT_GT(Vec3::Distance(at(0), target->GetNode().Position()),
              AutoFlyItem::kArriveDistance - 600 * kFrame);
}

TEST_F(FlyTo, FlightEndsWhereAStepCarriedItPastTheTargetAndNeverWithSpeedZero) {
    struct Case {
        float Speed;
        bool Ends;
    };
    for (const Case c : {Case{0, false}, Case{36000, true}}) { // 600 units a frame: past a target 250 away
        SCOPED_TRACE(c.Speed);
        SceneRunner fresh;
        SceneObject& o = fresh.scene().CreateObject("Item");
        AutoFlyItem& item = o.AddComponent<AutoFlyItem>();
        item.Duration = 0;
        item.Speed = c.Speed;
        SceneObject& goal = fresh.scene().CreateObject("Goal");
        goal.GetNode().SetPosition({0, 250, 0});
        item.Target = Handle<Node>(&goal.GetNode());
        int ended = 0;
        // Counts a call only when it hands over this item's own node, so a count of 1 proves both
        // the number of calls and the argument.
        item.OnEnd = [&](Handle<Node> n) { ended += n.Get() == &o.GetNode(); };
        item.StartJump();
        fresh.Frames(1, kFrame); // the hop of 0 s ends at once
        fresh.Frames(1, kFrame); // 250 away: a step to 350 past it
        // Extra frames would show a second call, or an item that turns back after overshooting.
        fresh.Frames(5, kFrame);
        EXPECT_EQ(ended, c.Ends ? 1 : 0);
        // The overshoot is kept: the item rests at 600, not at the target's 250. With speed 0 it
        // stays at the start, still in Fly.
        EXPECT_FLOAT_EQ(o.GetNode().Position().y, c.Ends ? 600 : 0);
        EXPECT_EQ(item.CurState, c.Ends ? AutoFlyItem::State::None : AutoFlyItem::State::Fly);
    }
}

TEST_F(FlyTo, ThreeItemsGiveThreeCallsAndTheGroupSwitchesOffBeforeTheLast) {
    group->AddItem({0, 0, 0});
    group->AddItem({0, 300, 0});
    group->AddItem({0, -300, 0});
    // After the hop the items are 900, 600 and 1200 units from the target, so the second lands
    // first and the third last, after roughly 180 frames.
    for (int i = 0; i < 600 && hits.size() < 3; ++i)
        run.Frames(1, kFrame);
    EXPECT_EQ(hits, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(group->InFlight(), 0u);
    EXPECT_EQ(group->Pooled(), 3u);
    EXPECT_EQ(groupObj->GetNode().ChildCount(), 3u);
    // Pooled items must not report again.
    run.Frames(60, kFrame);
    EXPECT_EQ(hits.size(), 3u);
}

TEST_F(FlyTo, PooledItemsAreReusedOldestFirstWithAFreshHopAndTheCurrentTarget) {
    group->AddItem({0, 0, 0});
    group->AddItem({0, 400, 0});
    for (int i = 0; i < 600 && hits.size() < 2; ++i)
        run.Frames(1, kFrame);
    ASSERT_EQ(hits.size(), 2u);
    // The item that started nearer landed first, so it heads the pool.
    Node* first = &groupObj->GetNode().Child(1);
    SceneObject& other = run.scene().CreateObject("Other");
    other.GetNode().SetPosition({-900, 0, 0});
    group->SetTarget(Handle<Node>(&other.GetNode()));
    // The group switched itself off at the last landing, so it has to be on again for the reused
    // item to run.
    groupObj->SetActive(true);
    // An unchanged count shows that the next item comes from the pool and is not a new copy.
    const uint64_t made = run.scene().ObjectsCreated();
    group->AddItem({50, 60, 0});
    EXPECT_EQ(run.scene().ObjectsCreated(), made);
    EXPECT_TRUE(first->Owner().ActiveSelf());
    EXPECT_EQ(first->Position(), Vec3(50, 60, 0));
    AutoFlyItem& reused = *first->GetComponent<AutoFlyItem>();
    EXPECT_EQ(reused.CurState, AutoFlyItem::State::Jump);
    // The target is set at each launch; the one from the item's first flight must not linger.
    EXPECT_EQ(reused.Target.Get(), &other.GetNode());
    run.Frames(30, kFrame);
    EXPECT_NEAR(first->Position().y, 60 + 50, 0.5f);
}

TEST_F(FlyTo, UiItemsMoveTheirPivotOnTheScreen) {
    Scene& s = run.scene();
    SceneObject& canvas = s.CreateUIObject("Canvas");
    SceneObject& model = s.CreateUIObject("UiStar", &canvas.GetNode());
    model.AddComponent<AutoFlyItem>().Duration = 0;
    model.SetActive(false);
    SceneObject& counter = s.CreateUIObject("UiCounter", &canvas.GetNode());
    counter.GetUINode()->AnchoredPosition = {0, 400}; // the screen's centre is (270, 480)
    SceneObject& burst = s.CreateUIObject("UiBurst", &canvas.GetNode());
    AutoFlyTo& ui = burst.AddComponent<AutoFlyTo>();
    ui.Item = Handle<Node>(&model.GetNode());
    ui.Target = Handle<Node>(&counter.GetNode());
    // For UI items the start position is a point on the screen, which the pivot takes.
    ui.AddItem({100, 200, 0});
    const UINode& star = *burst.GetNode().Child(0).AsUI();
    EXPECT_EQ(star.PivotScreenPoint(), Vec2(100, 200));
    // The hop of 0 s ends on the first frame and the second one flies, up towards the counter.
    run.Frames(2, kFrame);
    EXPECT_GT(star.PivotScreenPoint().y, 200);
}

TEST_F(FlyTo, MissingTemplateOrTargetIsOneContentErrorAndAStrayStateOneErrorPerFrame) {
    LogCapture log;
    // One field is emptied at a time, so each AddItem has a single reason to refuse.
    group->Target = {};
    group->AddItem({0, 0, 0});
    group->Target = Handle<Node>(&target->GetNode());
    group->Item = {};
    group->AddItem({0, 0, 0});
    EXPECT_EQ(group->InFlight(), 0u);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"AutoFlyTo on 'Burst': Target is not set; no item is launched",
                                        "AutoFlyTo on 'Burst': Item is not set; no item is launched"}));
    log.Clear();
    SceneObject& stray = run.scene().CreateObject("Stray");
    // 7 matches no state the item handles. The error comes back on each of the three frames, since
    // the state is left as it is.
    stray.AddComponent<AutoFlyItem>().CurState = static_cast<AutoFlyItem::State>(7);
    run.Frames(3, kFrame);
    EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>(3, "incorrect state :7")));
}

TEST_F(FlyTo, ATargetGoneMidFlightIsOneContentErrorAndTheItemsComeBackToThePool) {
    LogCapture log;
    group->AddItem({0, 0, 0});
    group->AddItem({0, -200, 0});
    // Ten flight frames carry the items about 100 units, far short of the target, so neither has
    // landed when it is destroyed.
    run.Frames(70, kFrame); // both flying
    run.scene().Destroy(*target);
    run.Frames(3, kFrame);
    EXPECT_EQ(group->InFlight(), 0u);
    EXPECT_EQ(group->Pooled(), 2u);
    // Items that end early count as finished, so the group switches off just as after normal
    // landings.
    EXPECT_FALSE(groupObj->ActiveSelf());
    // One line for each item; both copies carry the template's name.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>(
                  2, "AutoFlyItem on 'Star': Target is not set; the item ends its flight where it is")));
}

TEST(AutoFlyToCheck, AnEmptyItemOrTargetIsReportedByTheCheckButTheTemplateStillLoads) {
    const TempFolder folder("flyto-check");
    const std::filesystem::path& root = folder.Root();
    std::ofstream(root / "Burst.json") << R"({"children": [
        {"name": "Good", "components": [{"type": "AutoFlyTo", "fields": {"Item": "Good/Star", "Target": ""}}],
         "children": [{"name": "Star", "active": false, "components": [{"type": "AutoFlyItem"}]}]},
        {"name": "Bad", "components": [{"type": "AutoFlyTo", "fields": {"Target": null}}]}]})";
    // The check reads the folder without a scene, and the load below uses the same file, so the
    // two results can be compared.
    const AssetProblems problems = ValidateAll(root);
    SceneRunner run;
    run.scene().Service<ResourceStore>().SetRoot(root);
    const bool loads =
        static_cast<bool>(run.scene().Service<ResourceStore>().TryLoad<ObjectTemplate>("Burst"));
    EXPECT_TRUE(loads);
    std::vector<std::string> lines;
    for (const AssetProblem& p : problems)
        lines.push_back(p.ToString());
    // Positions are line and column in the file. Item is absent, so it is reported at the "fields"
    // key in column 62; Target is present but null, so it is reported at its own key in column 73.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Burst.json:4:62: error: $.children[1].components[0].fields.Item: AutoFlyTo on "
                         "'Bad' needs Item: the "
                         "item template, a node with an AutoFlyItem, that every flying item copies",
                         "Burst.json:4:73: error: $.children[1].components[0].fields.Target: AutoFlyTo on "
                         "'Bad' needs Target: "
                         "the node the items fly to"}));
}

} // namespace
