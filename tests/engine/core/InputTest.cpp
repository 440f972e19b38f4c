/*
 * Feeds pointer states to Input and runs frames one at a time, checking that a press shows as an
 * edge for one frame while the held state lasts until the release.
 */
#include "engine/core/Input.h"
#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

namespace {

TEST(Input, PressHoldReleaseEdgesFollowTheFedState) {
    SceneRunner run;
    Input& in = run.scene().Service<Input>();
    in.FeedPointer(true, {10, 20});
    run.Frames(1);
    EXPECT_TRUE(in.PointerPressed());
    EXPECT_TRUE(in.PointerHeld());
    EXPECT_EQ(in.PointerPosition(), Vec3(10, 20, 0));
    run.Frames(1);
    EXPECT_FALSE(in.PointerPressed());
    EXPECT_TRUE(in.PointerHeld());
    in.FeedPointer(false, {30, 20});
    run.Frames(1);
    EXPECT_TRUE(in.PointerReleased());
    EXPECT_FALSE(in.PointerHeld());
}

} // namespace
