/*
 * Checks how a button's pressed look, a growth by 1.05 and a visible outline, is put on and taken
 * off. A simulated pointer drives the button through real scene input, and the click callback and
 * the surrounding list's drag probe both write to one journal. The tests turn on which event ends
 * a press: a click, leaving the button, or a drag that the list takes over. The last of these
 * leaves the look on, so the next press has to cope with it.
 */
#include "widgets/OutlineListener.h"

#include "engine/ui/Image.h"
#include "tests/common/SceneRunner.h"
#include "tests/common/UIFixtures.h"
#include "widgets/ClickListener.h"

#include <gtest/gtest.h>

namespace {

using namespace ui_fixtures;
using Lines = std::vector<std::string>;

/// A 100 x 40 button "Btn" at the origin with an inactive outline image, inside a list that takes drags.
class OutlineFixture : public ::testing::Test {
protected:
    OutlineFixture() {
        Scene& s = run.scene();
        SceneObject& list = RectAt(s, "List", CanvasRoot(s).GetNode(), 0, 0, 300, 300);
        list.AddComponent<DragProbe>(out);
        btn = &RectAt(s, "Btn", list.GetNode(), 0, 0, 100, 40);
        btn->AddComponent<Image>();
        outline = &Stretched(s, "Outline", btn->GetNode());
        outline->SetActive(false);
        OutlineListener::AddCallBack(
            btn->GetNode(), [this](Handle<Node> obj, Any) { out.push_back("click:" + obj->Name()); },
            Handle<Node>(outline->GetNode()), Any());
    }
    float scale() const { return btn->GetNode().LocalScale().x; }

    // The runner has to come before the pointer, whose initialiser asks it for the scene.
    SceneRunner run;
    Pointer pointer{run.scene()};
    Lines out;
    SceneObject* btn = nullptr;
    SceneObject* outline = nullptr;
};

TEST_F(OutlineFixture, APressGrowsTheElementAndShowsTheOutlineUntilTheClickRestoresIt) {
    // A start of 2 shows that the growth is a factor and that the old scale is remembered: it goes
    // to 2.1 and back to 2, not to 1.
    for (const float start : {1.0f, 2.0f}) {
        SCOPED_TRACE(start);
        out.clear();
        btn->GetNode().SetLocalScale(Vec3(start, start, start));
        pointer.Down({50, 20});
        EXPECT_FLOAT_EQ(scale(), start * 1.05f);
        EXPECT_EQ(btn->GetNode().LocalScale(), Vec3(start, start, start) * 1.05f);
        EXPECT_TRUE(outline->ActiveSelf());
        pointer.Up({50, 20});
        EXPECT_FLOAT_EQ(scale(), start);
        EXPECT_FALSE(outline->ActiveSelf());
        EXPECT_EQ(out, (Lines{"click:Btn"}));
    }
}

TEST_F(OutlineFixture, MovingOffWhilePressedRestoresTheLookWithoutAClick) {
    pointer.Down({50, 20});
    pointer.Move({200, 200}); // off the button, a drag of the list
    pointer.Up({200, 200});
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    EXPECT_FALSE(outline->ActiveSelf());
    // Only the click is counted, since the list's drag probe may have written lines of its own to
    // the same journal.
    EXPECT_EQ(std::count(out.begin(), out.end(), "click:Btn"), 0);
}

TEST_F(OutlineFixture, AnExitAfterTheLookWasUndoneLeavesTheScaleAlone) {
    pointer.Click({50, 20});
    btn->GetNode().SetLocalScale({3, 3, 3}); // an animation took the scale over
    pointer.Up({250, 250});                  // the pointer leaves the element
    // A second restore on leaving would have put the scale back to 1 and spoiled the animation's
    // 3.
    EXPECT_FLOAT_EQ(scale(), 3.0f);
}

TEST_F(OutlineFixture, APressThatADragTookOverDoesNotMakeTheNextPressGrowTwice) {
    pointer.Down({20, 20});
    pointer.Move({40, 20}); // past the threshold, still on the button: the list takes the press, no exit
    pointer.Up({40, 20});
    EXPECT_FLOAT_EQ(scale(), 1.05f);
    pointer.Down({50, 20});
    // Growing from the scale that was left over would give 1.05 * 1.05 = 1.1025.
    EXPECT_FLOAT_EQ(scale(), 1.05f);
    pointer.Up({50, 20});
    // The click restores 1, so the second press did not take the enlarged 1.05 for the button's
    // own scale.
    EXPECT_FLOAT_EQ(scale(), 1.0f);
}

TEST_F(OutlineFixture, WithAnEmptyCallbackTheClickGoesOnceThroughTheClickListener) {
    OutlineListener::AddCallBack(btn->GetNode(), nullptr, Handle<Node>(outline->GetNode()), Any());
    ClickListener::AddCallBack(
        btn->GetNode(), [this](Handle<Node>, Any) { out.push_back("click listener"); }, Any());
    pointer.Click({50, 20});
    // The single line also shows that the empty callback replaced the fixture's, which would have
    // added "click:Btn".
    EXPECT_EQ(out, (Lines{"click listener"}));
    EXPECT_FLOAT_EQ(scale(), 1.0f);
}

} // namespace
