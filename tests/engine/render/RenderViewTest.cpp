/*
 * Checks how RenderView turns a world point into a screen point through its View and Projection
 * matrices, which each test sets before calling WorldToScreenPoint. The x and y that come back are
 * in pixels, and z is the distance along the view direction in world units.
 */
#include "engine/render/RenderView.h"

#include <gtest/gtest.h>

TEST(RenderView, WorldToScreenPointKeepsRightRightAndUpUp) {
    RenderView view;
    view.View = RenderView::LookAt({0, 0, -10}, {0, 0, 0});
    view.Projection = RenderView::Perspective(60.0f, 540.0f / 960.0f, 0.3f, 100.0f);
    struct Case {
        Vec3 World;
        float X; // expected side of the centre: -1 left, 0 centre, 1 right
        float Y;
        // Distance from the camera at z = -10, so a point at z = 5 expects 15.
        float Depth;
    };
    const Case cases[] = {
        {{0, 0, 0}, 0, 0, 10}, {{2, 0, 0}, 1, 0, 10},   {{-2, 0, 0}, -1, 0, 10},
        {{0, 2, 0}, 0, 1, 10}, {{0, -2, 5}, 0, -1, 15},
    };
    for (const Case& c : cases) {
        const Vec3 screen = view.WorldToScreenPoint(c.World, 540.0f, 960.0f);
        // Comparing sides instead of exact pixels catches a mirrored axis without depending on the
        // field of view.
        auto side = [](float v, float centre) {
            return std::abs(v - centre) < 0.01f ? 0.0f : (v > centre ? 1.0f : -1.0f);
        };
        EXPECT_EQ(side(screen.x, 270.0f), c.X) << c.World.x << "," << c.World.y << "," << c.World.z;
        EXPECT_EQ(side(screen.y, 480.0f), c.Y) << c.World.x << "," << c.World.y << "," << c.World.z;
        EXPECT_NEAR(screen.z, c.Depth, 1e-4f);
    }
}

TEST(RenderView, AQuarterTurnedCameraLooksAlongItsForward) {
    // Turned 90 degrees about y, the camera looks along +x; a point further along +x lies straight ahead.
    RenderView view;
    view.View = RenderView::ViewMatrix({0, 0, 0}, math::QuatFromEuler({0, 90, 0}));
    view.Projection = RenderView::Perspective(60.0f, 1.0f, 0.3f, 100.0f);
    const Vec3 ahead = view.WorldToScreenPoint({5, 0, 0}, 100.0f, 100.0f);
    EXPECT_NEAR(ahead.x, 50.0f, 1e-3f);
    EXPECT_NEAR(ahead.y, 50.0f, 1e-3f);
    EXPECT_NEAR(ahead.z, 5.0f, 1e-4f);
    // The point lies at right angles to the view, so its depth is about zero.
    EXPECT_LT(view.WorldToScreenPoint({0, 0, 5}, 100.0f, 100.0f).z, 1e-3f) << "+z is now beside the camera";
}
