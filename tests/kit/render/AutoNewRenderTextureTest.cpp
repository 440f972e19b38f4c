/*
 * Checks that previews cloned from one object stop sharing a render texture on their first frame:
 * each camera gets a target of its own with the same settings, and its image shows it. Preview
 * gathers the parts of one such object, either by building it or by looking them up in a clone.
 * The clones are made before any frame runs, since the swap happens on the first one. A second
 * test leaves out one setting at a time and expects a single message and no change.
 */
#include "render/AutoNewRenderTexture.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

#include <set>

namespace {

/// A preview: a camera drawing into a shared target, and a raw image under it meant to show it.
struct Preview {
    // References into the scene: copying a Preview copies no objects, and none may be used after
    // its scene has gone.
    SceneObject& Root;
    Camera& Cam;
    RawImage& Shown;
    AutoNewRenderTexture& Hook;

    static Preview Make(Scene& scene, std::shared_ptr<RenderTexture> target) {
        SceneObject& root = scene.CreateObject("Preview");
        Camera& cam = root.AddComponent<Camera>();
        cam.TargetTexture = std::move(target);
        RawImage& shown = scene.CreateUIObject("Shown", &root.GetNode()).AddComponent<RawImage>();
        // The hook can be added before its fields are set, because it reads them on the first
        // frame and not when it is added.
        AutoNewRenderTexture& hook = root.AddComponent<AutoNewRenderTexture>();
        hook.Cam = Handle<Camera>(cam);
        hook.RImg = Handle<RawImage>(shown);
        return {root, cam, shown, hook};
    }
    // Finds the parts inside the given root, so for a clone they are the clone's own and not those
    // of the original.
    static Preview Of(SceneObject& root) {
        return {root, *root.GetComponent<Camera>(), *root.GetNode().Find("Shown")->GetComponent<RawImage>(),
                *root.GetComponent<AutoNewRenderTexture>()};
    }
};

TEST(AutoNewRenderTexture, EachInstanceDrawsIntoATargetOfItsOwnShownByItsOwnImage) {
    SceneRunner run;
    const auto shared =
        std::make_shared<RenderTexture>(RenderTextureDesc{128, 64, RenderTextureFormat::Rgba8, 16});
    // The filter is not part of the description, so it is set and checked separately.
    shared->Filter = FilterMode::Point;
    const Preview original = Preview::Make(run.scene(), shared);
    // Cloned before the first frame; later, the original would already hold its own target and the
    // clones would start from that one.
    const Preview copies[] = {Preview::Of(run.scene().Instantiate(original.Root)),
                              Preview::Of(run.scene().Instantiate(original.Root))};
    EXPECT_EQ(copies[0].Cam.TargetTexture, shared) << "before the first frame they all share it";
    run.Frames(1);

    // A set keeps equal pointers once, so three entries prove that no two previews share a target.
    // The shared one must not be among them.
    std::set<const RenderTexture*> targets;
    for (const Preview& p : {original, copies[0], copies[1]}) {
        const std::shared_ptr<RenderTexture>& target = p.Cam.TargetTexture;
        ASSERT_NE(target, nullptr);
        targets.insert(target.get());
        EXPECT_EQ(target->Desc(), shared->Desc());
        EXPECT_EQ(target->Filter, FilterMode::Point);
        EXPECT_EQ(p.Shown.GetTexture(), target);
    }
    EXPECT_EQ(targets.size(), 3u);
    EXPECT_FALSE(targets.contains(shared.get()));
    EXPECT_EQ(shared->Desc(), (RenderTextureDesc{128, 64, RenderTextureFormat::Rgba8, 16}))
        << "left as it was";

    // Once only: a later frame leaves the target in place.
    const auto first = original.Cam.TargetTexture;
    run.Frames(2);
    EXPECT_EQ(original.Cam.TargetTexture, first);
}

TEST(AutoNewRenderTexture, MissingSettingsAreReportedAndChangeNothing) {
    // Each case takes away just one of the three things needed, so the expected line can be tied
    // to it.
    struct Case {
        bool Target, Cam, Image;
        const char* Line;
    } cases[] = {
        {false, true, true,
         "AutoNewRenderTexture on \"Preview\": Cam \"Preview\" has no TargetTexture to take the "
         "settings from"},
        {true, false, true, "AutoNewRenderTexture on \"Preview\": Cam is not set"},
        {true, true, false, "AutoNewRenderTexture on \"Preview\": RImg is not set"},
    };
    for (const Case& c : cases) {
        SceneRunner run;
        // A new capture for each case, so the count of one line below is that case's alone.
        LogCapture log;
        const auto target = c.Target ? std::make_shared<RenderTexture>(RenderTextureDesc{}) : nullptr;
        const Preview p = Preview::Make(run.scene(), target);
        // Cleared after the preview is built but before the frame in which the hook looks at it.
        if (!c.Cam) p.Hook.Cam = {};
        if (!c.Image) p.Hook.RImg = {};
        run.Frames(1);
        // Where the case has no target, this compares null with null: none may have been made up.
        EXPECT_EQ(p.Cam.TargetTexture, target);
        EXPECT_EQ(p.Shown.GetTexture(), nullptr);
        // One line exactly, so the hook reports the missing setting once and adds nothing to it.
        // The assertion also guards the index below.
        ASSERT_EQ(log.Lines().size(), 1u) << c.Line;
        EXPECT_EQ(log.Lines()[0].Text, c.Line);
    }
}

} // namespace
