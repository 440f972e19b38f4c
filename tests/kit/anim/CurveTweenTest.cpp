/*
 * Puts four curve-driven tweens through the same checks by way of a table of add, read and write
 * functions, then tests the offset, delay and UI mode that belong to the position tween. The
 * tweens read physics time, which moves in steps of several frames, so a test first runs to a step
 * and then looks at the frames around it. On a flagged axis the written value is the curve at the
 * time since Play, times the tween's scale.
 */
#include "anim/ColorAnim.h"
#include "anim/EulerAnim.h"
#include "anim/PositionAnim.h"
#include "anim/ScaleAnim0.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Physics steps every 0.05 s, frames of 0.01 s: four frames between two steps see the same physics time.
constexpr float kStep = 0.05f;
constexpr float kFrame = 0.01f;

/// One tween on a fresh UI object, with the property it writes read back as a vector.
struct TweenCase {
    // Also picks the expected result in the test without Play, where PositionAnim differs from the
    // rest.
    const char* Name;
    std::function<BaseAnim&(SceneObject&)> Add;    // adds the tween, ticking x only
    std::function<Vec3(SceneObject&)> Read;        // the written property
    std::function<void(SceneObject&, Vec3)> Write; // another component's change
    float XPerCurveUnit;                           // the written x for a curve value of 1
};

std::vector<TweenCase> tweens() {
    return {
        {"ColorAnim",
         [](SceneObject& o) -> BaseAnim& {
             // The tween writes this image's colour, and Read and Write look the image up on the
             // same object.
             o.AddComponent<Image>();
             auto& a = o.AddComponent<ColorAnim>();
             a.DoR = true;
             return a;
         },
         [](SceneObject& o) {
             const Rgba c = o.GetComponent<Image>()->Color;
             return Vec3(c.r, c.g, c.b);
         },
         [](SceneObject& o, Vec3 v) {
             o.GetComponent<Image>()->Color = {v.x, v.y, v.z, 1};
         },
         1.0f},
        {"EulerAnim",
         [](SceneObject& o) -> BaseAnim& {
             auto& a = o.AddComponent<EulerAnim>();
             a.EulerScale = {10, 10, 10};
             a.DoX = true;
             return a;
         },
         [](SceneObject& o) { return o.GetNode().LocalEulerAngles(); },
         [](SceneObject& o, Vec3 v) { o.GetNode().SetLocalEulerAngles(v); }, 10.0f},
        {"PositionAnim",
         [](SceneObject& o) -> BaseAnim& {
             auto& a = o.AddComponent<PositionAnim>();
             // Makes the tween write the local position, which is what Read and Write below use;
             // in UI mode it would move the anchored position instead.
             a.UI = false;
             a.PosScale = {100, 100, 100};
             a.DoX = true;
             return a;
         },
         [](SceneObject& o) { return o.GetNode().LocalPosition(); },
         [](SceneObject& o, Vec3 v) { o.GetNode().SetLocalPosition(v); }, 100.0f},
        {"ScaleAnim0",
         [](SceneObject& o) -> BaseAnim& {
             auto& a = o.AddComponent<ScaleAnim0>();
             a.ScaleScale = {2, 2, 2};
             a.DoX = true;
             return a;
         },
         [](SceneObject& o) { return o.GetNode().LocalScale(); },
         [](SceneObject& o, Vec3 v) { o.GetNode().SetLocalScale(v); }, 2.0f},
    };
}

class CurveTweens : public ::testing::Test {
protected:
    CurveTweens() { run.scene().GetClock().SetFixedStep(kStep); }
    /// Runs frames until the next physics step has just happened.
    void toNextStep() {
        // Physics time changes only at a step, so exact comparison is enough. The loop would not
        // end if physics time stood still.
        const float before = Time::PhysicsTime();
        while (Time::PhysicsTime() == before)
            run.Frames(1, kFrame);
    }
    SceneRunner run;
};

TEST_F(CurveTweens, NothingIsWrittenWhileTIsZeroAndValuesHoldBetweenPhysicsSteps) {
    for (const TweenCase& c : tweens()) {
        SCOPED_TRACE(c.Name);
        SceneObject& o = run.scene().CreateUIObject(c.Name);
        BaseAnim& tween = c.Add(o);
        tween.Curve = Curve::Linear(0, 0, 1, 1);
        // Starting right on a step leaves room for the three frames below to run before the next
        // one.
        toNextStep();
        c.Write(o, {0.5f, 0.25f, 0.75f});
        const Vec3 written = c.Read(o); // Euler angles come back through a rotation, a little rounded
        tween.Play(); // start = the physics time just reached: t is exactly 0 until the next step
        run.Frames(3, kFrame);
        // The curve gives 0 at t = 0, so x still holding 0.5 shows that the tween skipped its
        // write altogether.
        EXPECT_EQ(c.Read(o), written);

        toNextStep();
        const Vec3 first = c.Read(o);
        // t is one step, 0.05, and the linear curve returns it unchanged: x becomes 0.05 for the
        // colour, 0.5 for the angle, 5 for the position and 0.1 for the scale.
        EXPECT_NEAR(first.x, kStep * c.XPerCurveUnit, 1e-4f * c.XPerCurveUnit);
        EXPECT_NEAR(first.y, 0.25f, 1e-4f);
        EXPECT_NEAR(first.z, 0.75f, 1e-4f);
        run.Frames(3, kFrame); // same physics time: the same value
        EXPECT_NEAR(c.Read(o).x, first.x, 1e-4f);
        run.scene().DestroyImmediate(o);
    }
}

TEST_F(CurveTweens, AnUnflaggedAxisKeepsAValueAnotherComponentWrote) {
    for (const TweenCase& c : tweens()) {
        SCOPED_TRACE(c.Name);
        SceneObject& o = run.scene().CreateUIObject(c.Name);
        BaseAnim& tween = c.Add(o);
        tween.Curve = Curve::Linear(0, 0, 1, 1);
        tween.Play();
        toNextStep();
        // x goes back as it was read, so only the two unflagged axes change under the running
        // tween.
        c.Write(o, {c.Read(o).x, 0.125f, 0.375f});
        // The tween writes again here; had it kept y and z from its start, they would overwrite
        // the new values.
        toNextStep();
        EXPECT_NEAR(c.Read(o).y, 0.125f, 1e-4f);
        EXPECT_NEAR(c.Read(o).z, 0.375f, 1e-4f);
        run.scene().DestroyImmediate(o);
    }
}

TEST_F(CurveTweens, WithoutPlayOnlyPositionAnimStaysStillAndTheOthersFollowPhysicsTimeSinceStartUp) {
    for (const TweenCase& c : tweens()) {
        SCOPED_TRACE(c.Name);
        // Physics time has to begin at 0 for each tween. On a shared runner the second one would
        // already be at 0.2 after its ten frames.
        SceneRunner fresh;
        fresh.scene().GetClock().SetFixedStep(kStep);
        SceneObject& o = fresh.scene().CreateUIObject(c.Name);
        BaseAnim& tween = c.Add(o);
        tween.Curve = Curve::Linear(0, 0, 1, 1);
        c.Write(o, {0.5f, 0.5f, 0.5f});
        fresh.Frames(10, kFrame); // two steps: physics time 0.1
        // Without Play the start time counts as 0, so t is 0.1: the colour reaches 0.1, the angle
        // 1 and the scale 0.2, while the position keeps the 0.5 written above.
        const float expected = std::string(c.Name) == "PositionAnim" ? 0.5f : 0.1f * c.XPerCurveUnit;
        EXPECT_NEAR(c.Read(o).x, expected, 1e-4f * c.XPerCurveUnit);
    }
}

TEST_F(CurveTweens, PlayOnAwakeRestartsTheCurveAtEachEnabling) {
    for (const TweenCase& c : tweens()) {
        SCOPED_TRACE(c.Name);
        SceneObject& o = run.scene().CreateUIObject(c.Name);
        BaseAnim& tween = c.Add(o);
        tween.Curve = Curve::Linear(0, 0, 1, 1);
        tween.PlayOnAwake = true;
        tween.SetEnabled(false);
        // With the step after this loop, eleven steps pass while the tween is disabled. A curve
        // running since creation would be at 0.6 at the check; a restarted one is at 0.05.
        for (int i = 0; i < 10; ++i)
            toNextStep();
        toNextStep();
        tween.SetEnabled(true);
        toNextStep();
        EXPECT_NEAR(c.Read(o).x, kStep * c.XPerCurveUnit, 1e-4f * c.XPerCurveUnit);
        run.scene().DestroyImmediate(o);
    }
}

// A position tween in UI mode with x flagged and y not, so one run shows both ways the offset is
// applied. A curve value of 1 is worth 100 units of x.
class PositionAnimTest : public CurveTweens {
protected:
    PositionAnimTest() {
        obj = &run.scene().CreateUIObject("Hand");
        ui = obj->GetUINode();
        anim = &obj->AddComponent<PositionAnim>();
        anim->Curve = Curve::Linear(0, 0, 1, 1);
        anim->PosScale = {100, 100, 100};
        anim->DoX = true;
        anim->Offset = {10, 5, 0};
        ui->AnchoredPosition = {0, 0};
    }
    SceneObject* obj = nullptr;
    UINode* ui = nullptr;
    PositionAnim* anim = nullptr;
};

TEST_F(PositionAnimTest, AFlaggedAxisIsAbsoluteAndTheOffsetAddsUpOnAnUnflaggedOne) {
    anim->Play();
    toNextStep();
    // x is 0.05 * 100 plus the offset of 10. The frames before the step have t = 0 and write
    // nothing, so y has received its offset just once.
    EXPECT_NEAR(ui->AnchoredPosition.x, 5 + 10, 0.01f);
    EXPECT_FLOAT_EQ(ui->AnchoredPosition.y, 5);
    run.Frames(4, kFrame); // four more frames, no step: x stays, y grows by the offset on every frame
    EXPECT_NEAR(ui->AnchoredPosition.x, 5 + 10, 0.01f);
    // 5 from the step's frame and 4 * 5 from the frames after it; x is computed afresh each time
    // and so does not add up.
    EXPECT_FLOAT_EQ(ui->AnchoredPosition.y, 25);
}

TEST_F(PositionAnimTest, StopFreezesAndPlayStartsTheCurveAgainAfterTheDelay) {
    // Without an offset, x is the curve value times 100 and the delay can be read straight from
    // it.
    anim->Offset = {};
    anim->DelayTime = 0.12f;
    anim->Play();
    for (int i = 0; i < 2; ++i)
        toNextStep(); // still in the delay
    EXPECT_FLOAT_EQ(ui->AnchoredPosition.x, 0);
    for (int i = 0; i < 4; ++i)
        toNextStep();
    EXPECT_NEAR(ui->AnchoredPosition.x, 18, 0.01f); // t = 0.3 - 0.12
    anim->Stop();
    const float frozen = ui->AnchoredPosition.x;
    for (int i = 0; i < 4; ++i)
        toNextStep();
    EXPECT_EQ(ui->AnchoredPosition.x, frozen);
    // Play takes the current physics time as its new start, so the delay counts again from here
    // and x holds its frozen value meanwhile.
    anim->Play();
    for (int i = 0; i < 2; ++i)
        toNextStep();
    EXPECT_EQ(ui->AnchoredPosition.x, frozen); // the delay again
    toNextStep();
    // Three steps after Play, t is 0.15 - 0.12 = 0.03, which gives 3: the curve began again
    // instead of going on from 18.
    EXPECT_NEAR(ui->AnchoredPosition.x, 3, 0.01f);
}

TEST_F(PositionAnimTest, UiModeLeavesTheLocalPositionAndLocalModeTheAnchoredPosition) {
    obj->GetNode().SetLocalPosition({1, 2, 3});
    anim->Play();
    toNextStep();
    EXPECT_EQ(obj->GetNode().LocalPosition(), Vec3(1, 2, 3));
    // Switched while playing: the start time stays, so the next step has t = 0.1 and x becomes 10
    // plus the offset of 10.
    anim->UI = false;
    const Vec2 anchored = ui->AnchoredPosition;
    // Flagging z makes it absolute, so the 3 set above gives way to 0.1 * 100 with an offset of 0.
    anim->DoZ = true;
    toNextStep();
    EXPECT_EQ(ui->AnchoredPosition, anchored);
    EXPECT_NEAR(obj->GetNode().LocalPosition().x, 10 + 10, 0.01f);
    // t is already above 0 on all of these five frames, so y gains its offset on each of them.
    EXPECT_FLOAT_EQ(obj->GetNode().LocalPosition().y, 2 + 5 * 5); // five frames to the step
    EXPECT_NEAR(obj->GetNode().LocalPosition().z, 10, 0.01f);
}

} // namespace
