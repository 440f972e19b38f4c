/*
 * Attaches drag, down and up listeners to one element and compares the exact order in which their
 * callbacks hear a simulated pointer. All of them write to a shared journal as a tag and the
 * event's x position, so one list shows the order, the data and any missing or repeated call.
 */
#include "widgets/PointerListeners.h"

#include "engine/ui/Image.h"
#include "tests/common/SceneRunner.h"
#include "tests/common/UIFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace ui_fixtures;
using Lines = std::vector<std::string>;

/// A 100 x 100 element at the origin with all three listeners, journaling what they hear.
class PointerFixture : public ::testing::Test {
protected:
    PointerFixture() {
        Scene& s = run.scene();
        element = &RectAt(s, "Element", CanvasRoot(s).GetNode(), 0, 0, 100, 100);
        element->AddComponent<Image>();
        Node& n = element->GetNode();
        DragListener::AddCallBack(n, journal("drag"), journal("begin"), journal("end"));
        PointerDownListener::SetCallBack(n, journal("down"));
        PointerUpListener::SetCallBack(n, journal("up"));
    }
    PointerCallBack journal(const std::string& tag) {
        // The tag is captured by value because the callback outlives this call. The position is
        // cut to a whole number to keep the expected lines short.
        return [this, tag](PointerEventData& d) {
            out.push_back(tag + "@" + std::to_string(static_cast<int>(d.Position.x)));
        };
    }

    SceneRunner run;
    Pointer pointer{run.scene()};
    Lines out;
    SceneObject* element = nullptr;
};

TEST_F(PointerFixture, ADragOffTheElementReportsEveryStageWithTheEventsData) {
    pointer.Down({50, 50});
    pointer.Move({55, 50}); // short of the threshold
    pointer.Move({70, 50});
    pointer.Move({150, 50}); // off the element
    pointer.Up({150, 50});
    // The move that crosses the threshold reports both begin and drag at 70, the move to 55
    // reports nothing, and at the release up comes before end.
    EXPECT_EQ(out, (Lines{"down@50", "begin@70", "drag@70", "drag@150", "up@150", "end@150"}));
}

TEST_F(PointerFixture, APressWithoutMovingIsDownAndUpOnly) {
    pointer.Click({50, 50});
    EXPECT_EQ(out, (Lines{"down@50", "up@50"}));
}

TEST_F(PointerFixture, AttachingAgainReplacesEveryCallbackAndAnEmptyOneClearsItsSlot) {
    DragListener::AddCallBack(element->GetNode(), journal("drag2"), nullptr, journal("end2"));
    PointerDownListener::SetCallBack(element->GetNode(), nullptr);
    std::vector<DragListener*> drags;
    element->GetComponents(drags);
    EXPECT_EQ(drags.size(), 1u);
    pointer.DragTo({50, 50}, {90, 50}, 2);
    // Two steps from 50 to 90 give drags at 70 and 90. No begin or down line appears, as those
    // slots were emptied, while the untouched up callback still answers.
    EXPECT_EQ(out, (Lines{"drag2@70", "drag2@90", "up@90", "end2@90"}));
}

} // namespace
