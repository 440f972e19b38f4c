/*
 * Checks how a camera projects world points to pixels, where its pixel size comes from, and which
 * camera counts as the main one. Projection is tested through the node's own axes, so the same
 * expectations hold for every rotation. The main camera is looked up through a static call, so its
 * answer changes as cameras are enabled, disabled or deactivated.
 */
#include "engine/render/Camera.h"

#include "engine/core/Scene.h"
#include "engine/render/RenderTexture.h"

#include <gtest/gtest.h>

TEST(Camera, ScreenPointsKeepTheCamerasRightOnTheRightAndUpAbove) {
    Scene scene;
    Camera& camera = scene.CreateObject("Camera").AddComponent<Camera>();
    Node& node = camera.GetNode();
    // Unturned, yawed, pitched with yaw, and rolled. Under the roll, the camera's right and up
    // differ from the world's.
    for (const Vec3 euler : {Vec3(0, 0, 0), Vec3(0, 90, 0), Vec3(30, -120, 0), Vec3(0, 0, 45)}) {
        node.SetEulerAngles(euler);
        node.SetPosition({1, 2, 3});
        const Vec3 ahead = node.Position() + node.Forward() * 10.0f;
        const Vec3 centre = camera.WorldToScreenPoint(ahead);
        // A point straight ahead lands at half of the default 540 x 960, and z is its distance
        // along the view, here 10.
        EXPECT_NEAR(centre.x, 270.0f, 0.01f);
        EXPECT_NEAR(centre.y, 480.0f, 0.01f);
        EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
        EXPECT_GT(camera.WorldToScreenPoint(ahead + node.Right()).x, 271.0f) << "yaw " << euler.y;
        EXPECT_GT(camera.WorldToScreenPoint(ahead + node.Up()).y, 481.0f) << "yaw " << euler.y;
        // A negative z is how a caller recognises a point behind the camera.
        EXPECT_LT(camera.WorldToScreenPoint(node.Position() - node.Forward()).z, 0.0f);
    }
}

TEST(Camera, ATargetTextureSetsThePixelSize) {
    Scene scene;
    Camera& camera = scene.CreateObject("Camera").AddComponent<Camera>();
    EXPECT_EQ(camera.PixelSize(), Vec2(540.0f, 960.0f));
    camera.TargetTexture = std::make_shared<RenderTexture>(RenderTextureDesc{128, 64});
    EXPECT_EQ(camera.PixelSize(), Vec2(128.0f, 64.0f));
    const Vec3 centre = camera.WorldToScreenPoint(camera.GetNode().Forward() * 5.0f);
    EXPECT_NEAR(centre.x, 64.0f, 0.01f);
    // The centre follows the texture: half of 128 x 64 is (64, 32).
    EXPECT_NEAR(centre.y, 32.0f, 0.01f);
}

TEST(Camera, TheMainCameraIsTheLatestEnabledOneMarkedMain) {
    Scene scene;
    Camera& first = scene.CreateObject("First").AddComponent<Camera>();
    Camera& second = scene.CreateObject("Second").AddComponent<Camera>();
    Camera& side = scene.CreateObject("Side").AddComponent<Camera>();
    side.IsMain = false;
    EXPECT_EQ(Camera::Main(), &second) << "a camera not marked main never is";
    second.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &first);
    // Enabling first and then second makes second the latest again.
    first.SetEnabled(false);
    first.SetEnabled(true);
    second.SetEnabled(true);
    EXPECT_EQ(Camera::Main(), &second);
    // Deactivating the object drops its camera too, although the component itself stays enabled.
    second.GetSceneObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), &first);
}
