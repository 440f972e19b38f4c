/*
 * Checks the life of the camera effect without real drawing: when its material is made, which
 * values it keeps, what it does to the camera's depth flags, and when the camera's image passes
 * through it. Enabling for the first time creates the material and copies the fields into it;
 * later enabling only sets the depth flag again. A recording backend stands in for the device in
 * the test of the image pass. The last test puts the effect on an object without a camera.
 */
#include "render/CameraEffect.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture2D.h"
#include "tests/common/RecordingBackend.h"
#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

namespace {

// Initialised from top to bottom: the object needs the runner's scene and the camera needs the
// object.
struct CameraRig {
    SceneRunner Run;
    SceneObject& Object = Run.scene().CreateObject("Eye");
    Camera& Cam = Object.AddComponent<Camera>();
};

TEST(CameraEffect, ReEnablingKeepsTheFirstMaterialAndItsFirstValuesAndSetsTheDepthFlagAgain) {
    CameraRig rig;
    // On an active object the effect would be enabled as soon as it is added, before its fields
    // could be filled in.
    rig.Object.SetActive(false);
    CameraEffect& effect = rig.Object.AddComponent<CameraEffect>();
    const auto blend = std::make_shared<Texture2D>(4, 4);
    effect.BlendTex = blend;
    effect.LeastDepth = 0.2f;
    effect.BlendColor = {1, 0, 1, 0.5f};
    EXPECT_EQ(effect.EffectMaterial(), nullptr) << "no material before the first enabling";

    rig.Object.SetActive(true);
    const std::shared_ptr<Material> first = effect.EffectMaterial();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->GetShader(), nullptr);
    EXPECT_EQ(first->GetShader()->Name(), "Cunstom/CameraEffect");
    EXPECT_EQ(first->GetTexture("_BlendTex"), blend);
    EXPECT_FLOAT_EQ(first->GetFloat("_LeastDepth"), 0.2f);
    EXPECT_EQ(first->GetColor("_BlendColor"), (Rgba{1, 0, 1, 0.5f}));
    EXPECT_EQ(rig.Cam.DepthTextureMode, Camera::DepthTexture);

    // All three fields change before the effect is enabled again, yet the material must keep 0.2,
    // the first colour and the first texture: edits made after the first enabling do not reach it.
    effect.LeastDepth = 0.9f;
    effect.BlendColor = Rgba::Green();
    effect.BlendTex = nullptr;
    effect.SetEnabled(false);
    EXPECT_EQ(rig.Cam.DepthTextureMode, Camera::DepthNone);
    effect.SetEnabled(true);
    // The same pointer, so code that holds the material can go on using it after the effect has
    // been switched off and on.
    EXPECT_EQ(effect.EffectMaterial(), first);
    EXPECT_FLOAT_EQ(first->GetFloat("_LeastDepth"), 0.2f);
    EXPECT_EQ(first->GetColor("_BlendColor"), (Rgba{1, 0, 1, 0.5f}));
    EXPECT_EQ(first->GetTexture("_BlendTex"), blend);
    EXPECT_EQ(rig.Cam.DepthTextureMode, Camera::DepthTexture);
}

TEST(CameraEffect, TheCamerasOtherDepthFlagsSurviveEnablingAndDisabling) {
    // Covers no flags, one other flag, two others, and the depth flag already set. In the last
    // case disabling leaves MotionVectors alone.
    const int others[] = {Camera::DepthNone, Camera::DepthNormals,
                          Camera::DepthNormals | Camera::MotionVectors,
                          Camera::DepthTexture | Camera::MotionVectors};
    for (const int before : others) {
        CameraRig rig;
        rig.Cam.DepthTextureMode = before;
        // The object is active, so adding the effect enables it at once and the flag can be
        // checked without running a frame.
        CameraEffect& effect = rig.Object.AddComponent<CameraEffect>();
        EXPECT_EQ(rig.Cam.DepthTextureMode, before | Camera::DepthTexture) << before;
        effect.SetEnabled(false);
        // Cleared even when the camera had it before the effect came.
        EXPECT_EQ(rig.Cam.DepthTextureMode, before & ~Camera::DepthTexture) << before;
        rig.Object.SetActive(false); // already disabled: nothing more changes
        EXPECT_EQ(rig.Cam.DepthTextureMode, before & ~Camera::DepthTexture) << before;
    }
}

TEST(CameraEffect, TheCamerasImageGoesThroughTheMaterialOnlyWhileEnabled) {
    CameraRig rig;
    auto device = std::make_shared<RecordingBackend>();
    rig.Run.scene().Service<SceneRenderer>().SetBackend(device);
    // Enabled on being added, so the very first frame must already go through the material.
    CameraEffect& effect = rig.Object.AddComponent<CameraEffect>();

    rig.Run.Frames(1);
    // One camera and one frame give one pass. The assertion also guards the index used in the
    // lines below.
    ASSERT_EQ(device->Blits.size(), 1u);
    EXPECT_EQ(device->Blits[0].Surface, effect.EffectMaterial().get());
    EXPECT_EQ(device->Blits[0].Destination, nullptr) << "the camera draws to the screen";
    ASSERT_EQ(device->Draws.size(), 1u);
    // The cast turns the draw's target into a pointer to the common base class, so that both sides
    // compare as the same kind of address.
    EXPECT_EQ(static_cast<const Texture*>(device->Draws[0].View.Target), device->Blits[0].Source)
        << "the pass reads what the camera drew";

    // The backend keeps adding to its record, so without this the first frame's pass would still
    // be there and the check for none would fail.
    device->Blits.clear();
    effect.SetEnabled(false);
    rig.Run.Frames(1);
    EXPECT_TRUE(device->Blits.empty());
}

TEST(CameraEffect, WithoutACameraItSaysSoAndDoesNotFail) {
    SceneRunner run;
    LogCapture log;
    SceneObject& object = run.scene().CreateObject("NoEye");
    CameraEffect& effect = object.AddComponent<CameraEffect>();
    // Disabling normally clears a flag on the camera, so it too has to cope with there being none.
    effect.SetEnabled(false);
    run.Frames(1);
    // Adding, disabling and a frame together give one line: the missing camera is reported once,
    // not at each step.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].Text, "CameraEffect on \"NoEye\": the object has no Camera to draw after");
}

} // namespace
