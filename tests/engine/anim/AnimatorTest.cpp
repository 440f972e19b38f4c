/*
 * Steps an Animator through a small Figure/Arm/Hand hierarchy at 60 frames a second and checks
 * poses, clip time, loop counts, events and logged errors. A Rig builds the scene with a table of
 * values and clips; a test then sets the "animation" integer, runs a number of frames and compares
 * the result with the curve worked out by hand. Tests of events also register EventProbe's methods
 * by name and add the probe to the animator's own object, where its journal records which call
 * came in which frame.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/core/Log.h"
#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

// Receives clip events by name, as the boss does.
class EventProbe : public Component {
public:
    std::vector<std::pair<std::string, int>>* Out = nullptr;
    // When set, Open changes the animator's parameter from inside the event call, which tests a
    // clip switch in the middle of event delivery.
    Animator* SwitchOnOpen = nullptr;
    void Open() {
        note("Open");
        if (SwitchOnOpen) SwitchOnOpen->SetInteger("animation", 9);
    }
    void Close() { note("Close"); }

private:
    void note(const char* what) {
        // Pairs the name with the current scene's frame count, so a test can check timing as well
        // as order.
        if (Out) Out->emplace_back(what, static_cast<int>(Scene::Current().GetClock().FrameCount()));
    }
};
// Several tests call this, possibly in one process, so registering the same names again under the
// same registrant has to be harmless.
void RegisterEventProbe() {
    AnimationEvents::Register<EventProbe>("tests/anim", "Open", &EventProbe::Open);
    AnimationEvents::Register<EventProbe>("tests/anim", "Close", &EventProbe::Close);
}

std::shared_ptr<AnimationClip> Slide(bool loop) {
    // Arm/Hand x goes 0 -> 2 over one second; the arm turns 90 degrees about y.
    auto clip = std::make_shared<AnimationClip>("Slide", loop);
    // The numbers 0, 1 and 2 stand for x, y and z. Linear takes start time, start value, end time
    // and end value, so x is 2t and the angle is 90t degrees.
    clip->AddTrack("Arm/Hand", AnimationClip::Property::LocalPosition, 0, Curve::Linear(0, 0, 1, 2));
    clip->AddTrack("Arm", AnimationClip::Property::LocalEuler, 1, Curve::Linear(0, 0, 1, 90));
    return clip;
}

// Members initialize in declaration order: run must stay first because the objects are created in
// its scene, and each parent must come before its child.
struct Rig {
    SceneRunner run;
    SceneObject& root = run.scene().CreateObject("Figure");
    SceneObject& arm = run.scene().CreateObject("Arm", &root.GetNode());
    SceneObject& hand = run.scene().CreateObject("Hand", &arm.GetNode());
    Animator* animator = nullptr;

    // The two tables run in parallel: when the parameter equals values[i], clips[i] plays. A null
    // clip plays nothing.
    explicit Rig(std::vector<int> values, std::vector<std::shared_ptr<AnimationClip>> clips) {
        // Gives y a value that Slide never keys, so a test can see that posing x leaves it alone.
        hand.GetNode().SetLocalPosition({0, 5, 0});
        Scene::Batch batch(run.scene()); // fields first, then creation callbacks, as a template builds
        animator = &root.AddComponent<Animator>();
        animator->Values = std::move(values);
        animator->Clips = std::move(clips);
    }
    float HandX() const { return hand.GetNode().LocalPosition().x; }
};

TEST(Animator, ParameterPicksTheClipFromTheTableAndPosesChildPaths) {
    Rig rig({0, 1}, {nullptr, Slide(false)});
    rig.run.Frames(1);
    EXPECT_EQ(rig.animator->CurrentClip(), nullptr); // value 0 plays nothing
    rig.animator->SetInteger("animation", 1);
    rig.run.Frames(30); // half a second
    EXPECT_NEAR(rig.HandX(), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(rig.hand.GetNode().LocalPosition().y, 5.0f); // unkeyed axes keep their value
    EXPECT_NEAR(rig.arm.GetNode().LocalEulerAngles().y, 45.0f, 1e-3f);
}

TEST(Animator, ScaleTracksScaleTheirAxesAndLeaveTheOthers) {
    auto pulse = std::make_shared<AnimationClip>("Pulse", true);
    pulse->AddTrack("Arm", AnimationClip::Property::LocalScale, 0, Curve::Linear(0, 1, 1, 2));
    // The parameter starts at 0, so a table entry for 0 plays without a SetInteger call.
    Rig rig({0}, {pulse});
    rig.arm.GetNode().SetLocalScale({1, 3, 1});
    rig.run.Frames(30);
    // After 30 frames, 0.5 s, the curve from 1 to 2 stands at 1.5.
    EXPECT_NEAR(rig.arm.GetNode().LocalScale().x, 1.5f, 1e-4f);
    EXPECT_FLOAT_EQ(rig.arm.GetNode().LocalScale().y, 3.0f);
}

TEST(Animator, SettingTheValueItHoldsChangesNothing) {
    Rig rig({1}, {Slide(false)});
    rig.animator->SetInteger("animation", 1);
    rig.run.Frames(30);
    rig.animator->SetInteger("animation", 1);
    rig.run.Frames(15);
    // 30 + 15 frames make 45/60 = 0.75 s; had the repeated value restarted the clip, this would be
    // 0.25.
    EXPECT_NEAR(rig.animator->ClipTime(), 0.75f, 1e-4f);
    rig.animator->SetInteger("animation", 2); // no clip for 2: the pose stays
    rig.run.Frames(15);
    // x is still 2 * 0.75, the pose at the moment the value became 2.
    EXPECT_NEAR(rig.HandX(), 1.5f, 1e-3f);
    rig.animator->SetInteger("animation", 1); // a new value again: restarts
    rig.run.Frames(6);
    // Six frames after the restart is 0.1 s, so x is 0.2.
    EXPECT_NEAR(rig.HandX(), 0.2f, 1e-3f);
}

TEST(Animator, OneShotClipsHoldTheirEndAndLoopingClipsWrap) {
    struct Case {
        bool loop;
        float handX;
        int loops;
    };
    // After 1.25 s the one-shot clip rests at its last key, x = 2, while the looping one has
    // wrapped once to 0.25 s, x = 0.5.
    for (const Case c : {Case{false, 2.0f, 0}, Case{true, 0.5f, 1}}) {
        Rig rig({1}, {Slide(c.loop)});
        rig.animator->SetInteger("animation", 1);
        rig.run.Frames(75); // 1.25 s
        EXPECT_NEAR(rig.HandX(), c.handX, 1e-3f) << "loop " << c.loop;
        EXPECT_EQ(rig.animator->LoopCount(), c.loops) << "loop " << c.loop;
    }
}

TEST(Animator, LoopingClipFiresItsEventsOncePerLoopInOrder) {
    RegisterEventProbe();
    auto strike = std::make_shared<AnimationClip>("Strike", true);
    // The later event is added first, so the expected order must come from the times. Both times
    // fall between frame steps (15.3 and 36.3 frames), so rounding cannot move an event to a
    // neighbouring frame.
    strike->AddEvent(0.605f, "Close").AddEvent(0.255f, "Open").SetLength(1.0f);
    Rig rig({2}, {strike});
    std::vector<std::pair<std::string, int>> calls;
    rig.root.AddComponent<EventProbe>().Out = &calls;
    rig.run.Frames(1); // frame 1: the animator exists, value 0
    rig.animator->SetInteger("animation", 2);
    rig.run.Frames(180); // frames 2..181: three loops
    // 0.255 s is passed in the 16th step of the clip; steps begin with frame 2.
    const std::vector<std::pair<std::string, int>> expected = {{"Open", 17},  {"Close", 38}, {"Open", 77},
                                                               {"Close", 98}, {"Open", 137}, {"Close", 158}};
    EXPECT_EQ(calls, expected);
}

TEST(Animator, EventAtTimeZeroFiresOnTheClipsFirstStep) {
    RegisterEventProbe();
    auto clip = std::make_shared<AnimationClip>("Start", false);
    clip->AddEvent(0.0f, "Open").SetLength(0.5f);
    Rig rig({3}, {clip});
    std::vector<std::pair<std::string, int>> calls;
    rig.root.AddComponent<EventProbe>().Out = &calls;
    rig.animator->SetInteger("animation", 3);
    // One second is twice the clip's length, so the single call also shows that a finished
    // one-shot clip does not fire the event again.
    rig.run.Frames(60);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].second, 1);
}

TEST(Animator, AnEventThatSwitchesClipsEndsTheOldClipsEvents) {
    RegisterEventProbe();
    auto clip = std::make_shared<AnimationClip>("Both", false);
    // Both events share one time and fall due in the same step. Open runs first and sets the value
    // to 9, which has no clip, so Close must be dropped.
    clip->AddEvent(0.1f, "Open").AddEvent(0.1f, "Close");
    Rig rig({4}, {clip});
    std::vector<std::pair<std::string, int>> calls;
    auto& probe = rig.root.AddComponent<EventProbe>();
    probe.Out = &calls;
    probe.SwitchOnOpen = rig.animator;
    rig.animator->SetInteger("animation", 4);
    rig.run.Frames(30);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, "Open");
    EXPECT_EQ(rig.animator->GetInteger("animation"), 9);
}

TEST(Animator, ContentErrorsAreLoggedOnceNamingTheObject) {
    // Captures from before the Rig is built, so errors logged during its creation count too.
    LogCapture log;
    auto clip = std::make_shared<AnimationClip>("Broken", true);
    clip->AddTrack("Arm/Missing", AnimationClip::Property::LocalPosition, 0, Curve::Linear(0, 0, 1, 1));
    clip->AddEvent(0.5f, "NoSuchOperation");
    Rig rig({1, 2}, {clip}); // also one clip short
    rig.animator->SetInteger("animation", 1);
    rig.run.Frames(150);
    // Leaving the value and coming back, then playing past the 0.5 s event again, must not repeat
    // the messages.
    rig.animator->SetInteger("animation", 0);
    rig.animator->SetInteger("animation", 1);
    rig.run.Frames(60);
    EXPECT_EQ(
        log.Texts(LogLevel::Error),
        (std::vector<std::string>{
            "Animator on 'Figure': Values has 2 entries but Clips has 1",
            "Animator on 'Figure': clip 'Broken' animates 'Arm/Missing', which is not below it",
            "Animator on 'Figure': clip 'Broken' calls 'NoSuchOperation', which no component here has"}));
}

TEST(Animator, InactiveAnimatorsDoNotAdvance) {
    Rig rig({1}, {Slide(false)});
    rig.animator->SetInteger("animation", 1);
    rig.run.Frames(6);
    rig.root.SetActive(false);
    rig.run.Frames(30);
    rig.root.SetActive(true);
    rig.run.Frames(6);
    // Only the 6 + 6 active frames count, 12/60 = 0.2 s; the 30 inactive ones add nothing.
    EXPECT_NEAR(rig.animator->ClipTime(), 0.2f, 1e-4f);
}

} // namespace

TEST(Animator, ExtremeClipLengthsAndSpeedsKeepCountingWithoutOverflow) {
    LogCapture log;
    auto flicker = Slide(true);
    flicker->SetLength(1e-30f); // a frame passes ~1.7e28 loops
    Rig rig({1}, {flicker});
    rig.animator->SetInteger("animation", 1);
    rig.run.Frames(120);
    // The count stops at the largest int, since the number of loops passed is far beyond its
    // range.
    EXPECT_EQ(rig.animator->LoopCount(), INT_MAX);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());

    // A speed of 3e38 times a 1/60 s step is about 5e36, which a float still holds, so only
    // infinity and NaN are expected in the log, once each despite five frames.
    for (const float speed : {3e38f, -3e38f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
        Rig fast({1}, {Slide(true)});
        fast.animator->Speed = speed;
        fast.animator->SetInteger("animation", 1);
        fast.run.Frames(5);
        EXPECT_TRUE(std::isfinite(fast.animator->ClipTime())) << speed;
    }
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "Animator on 'Figure': Speed inf takes clip 'Slide' past any time; it holds still",
                  "Animator on 'Figure': Speed nan takes clip 'Slide' past any time; it holds still"}));
}
