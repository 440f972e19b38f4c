/*
 * Runs small scenes frame by frame and checks what SceneRenderer hands to the drawing device.
 * World connects a RecordingBackend to the scene's renderer, and the tests then read the recorded
 * draws, one for each camera that drew, in order of camera depth. Inside a draw, the view tells
 * where and how the camera cleared, and the items tell which meshes, placements and colours were
 * sent. ProbePass and Sparks are components that take part in the same frame, one after the
 * camera's draw and the other by supplying billboards. A scene has to be set up before its frame
 * is run, because the records are made during the frame.
 */
#include "engine/render/SceneRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/BillboardSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostRenderPass.h"
#include "engine/render/RenderTexture.h"
#include "tests/common/ExpectNear.h"
#include "tests/common/RecordingBackend.h"
#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

namespace {

// A scene with a recording device and one red material, built afresh for each test or case so that
// no records or objects carry over.
struct World {
    SceneRunner Run;
    std::shared_ptr<RecordingBackend> Device = std::make_shared<RecordingBackend>();
    std::shared_ptr<Material> Red = std::make_shared<Material>(Shader::Find("Unlit"));

    // The members are already constructed when this body runs, so the scene can be given its
    // device here, before a test adds cameras or runs frames.
    World() {
        Red->SetColor("_Color", Rgba::Red());
        Run.scene().Service<SceneRenderer>().SetBackend(Device);
    }
    Scene& S() { return Run.scene(); }
    // Cameras with a lower depth draw earlier, so the depth given here decides a camera's index in
    // Draws.
    Camera& AddCamera(const char* name, int depth = 0) {
        Camera& camera = S().CreateObject(name).AddComponent<Camera>();
        camera.Depth = depth;
        return camera;
    }
    // Every cube made here shares Red, so a test that wants to recolour a single cube goes through
    // GetMaterial to get a copy first.
    MeshRenderer& AddCube(const char* name, Node* parent = nullptr) {
        SceneObject& object = S().CreateObject(name, parent);
        object.AddComponent<MeshFilter>().Shape = MeshShape::Box;
        MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetSharedMaterial(Red);
        return renderer;
    }
    /// Items of the first draw of the latest frame.
    std::size_t ItemsDrawn() {
        // Dropping earlier records makes the front draw belong to the frame run next. The result
        // is 0 both when no camera drew and when the first camera drew nothing.
        Device->Clear();
        Run.Frames(1);
        return Device->Draws.empty() ? 0 : Device->Draws.front().Items.size();
    }
};

// Records the images it is handed, then copies (or, switched to grey, draws through a material).
class ProbePass : public Component, public PostRenderPass {
public:
    // One pair of source and destination per call, in call order. The pointers are kept for
    // comparing identity and do not keep the images alive.
    std::vector<std::pair<RenderTexture*, RenderTexture*>> Seen;
    bool Throw = false;
    void OnRenderImage(RenderTexture& source, RenderTexture* destination) override {
        // Recorded before the possible throw, so a failing call is still counted.
        Seen.emplace_back(&source, destination);
        if (Throw) {
            throw std::runtime_error("pass failed");
        }
        // Passes the image on unchanged. Without this copy the next pass, or the camera's target,
        // would not receive the picture.
        Graphics::Blit(&source, destination);
    }
};

// Registers with the renderer while enabled and leaves it when disabled, so switching the
// component off is enough to take its billboards out of the frame.
class Sparks : public Component, public BillboardSource {
public:
    std::vector<Billboard> Items;
    std::shared_ptr<Material> Look = std::make_shared<Material>(Shader::Find("Particles/Billboard"));
    void OnEnable() override { GetScene().Service<SceneRenderer>().AddBillboards(*this); }
    void OnDisable() override { GetScene().Service<SceneRenderer>().RemoveBillboards(*this); }
    // Appends to the list and keeps what is already in it, so several sources can fill the same
    // one.
    void CollectBillboards(std::vector<Billboard>& out) const override {
        out.insert(out.end(), Items.begin(), Items.end());
    }
    // The pointer is borrowed from Look and stays valid while this component holds that material.
    [[nodiscard]] const Material* BillboardMaterial() const override { return Look.get(); }
};

} // namespace

TEST(SceneRenderer, DrawsOnlyActiveEnabledRenderersThatHaveAMeshAndAMaterial) {
    struct Case {
        const char* Name;
        // Applied to a finished cube under a parent, just before the first frame, so each case
        // differs from "plain" by this one change.
        std::function<void(World&, MeshRenderer&)> Change;
        std::size_t Expected;
    };
    const Case cases[] = {
        {"plain", [](World&, MeshRenderer&) {}, 1},
        {"inactive object", [](World&, MeshRenderer& r) { r.GetSceneObject().SetActive(false); }, 0},
        {"inactive parent", [](World&, MeshRenderer& r) { r.GetNode().Parent()->Owner().SetActive(false); },
         0},
        {"renderer disabled", [](World&, MeshRenderer& r) { r.SetEnabled(false); }, 0},
        {"no shape",
         [](World&, MeshRenderer& r) {
             // The filter component stays in place; a shape of None alone must be enough to leave
             // the renderer out.
             r.GetSceneObject().GetComponent<MeshFilter>()->Shape = MeshShape::None;
         },
         0},
        {"no material", [](World&, MeshRenderer& r) { r.SetSharedMaterial(nullptr); }, 0},
        {"destroyed", [](World& w, MeshRenderer& r) { w.S().Destroy(r.GetSceneObject()); }, 0},
        {"off and on again",
         [](World&, MeshRenderer& r) {
             // Ends in the state it began with, which shows that switching off does not remove the
             // renderer for good.
             r.GetSceneObject().SetActive(false);
             r.GetSceneObject().SetActive(true);
         },
         1},
        {"two materials",
         [](World& w, MeshRenderer& r) {
             // One item is sent per material slot, even when both slots hold the same material,
             // hence 2.
             r.SetSharedMaterials({w.Red, w.Red});
         },
         2},
    };
    for (const Case& c : cases) {
        World w;
        w.AddCamera("Camera");
        SceneObject& parent = w.S().CreateObject("Parent");
        MeshRenderer& renderer = w.AddCube("Cube", &parent.GetNode());
        c.Change(w, renderer);
        // ItemsDrawn runs another frame after this one, so a cube destroyed here is gone by the
        // time items are counted.
        w.Run.Frames(1); // deferred destroys happen at the end of the frame
        EXPECT_EQ(w.ItemsDrawn(), c.Expected) << c.Name;
    }
}

TEST(SceneRenderer, ItemsCarryTheirNodesPlacementAndMaterialColour) {
    World w;
    w.AddCamera("Camera");
    MeshRenderer& cube = w.AddCube("Cube");
    cube.GetNode().SetPosition({1, 2, 3});
    cube.GetNode().SetLocalScale({2, 2, 2});
    // GetMaterial gives this cube its own copy, so the green in the item shows that the renderer's
    // own material is used and not the shared Red.
    cube.GetMaterial()->SetColor("_Color", Rgba::Green());
    ASSERT_EQ(w.ItemsDrawn(), 1u);
    const DrawItem& item = w.Device->Draws.front().Items.front();
    // Comparing pointers works because asking for the same built-in mesh again yields the same
    // object.
    EXPECT_EQ(item.Geometry, MeshFilter::BuiltinMesh(MeshShape::Box).get());
    EXPECT_EQ(item.Color, Rgba::Green());
    EXPECT_EQ(item.Model, cube.GetNode().LocalToWorld());
    // With one camera and no passes, the frame comes down to a single draw between begin and end.
    EXPECT_EQ(w.Device->Calls, (std::vector<std::string>{"begin", "draw", "end"}));
}

TEST(SceneRenderer, EachCameraIsSentOnlyWhatMayFallWithinItsView) {
    World w;
    Camera& ahead = w.AddCamera("Ahead");
    ahead.FarClip = 100.0f;
    Camera& back = w.AddCamera("Back", 1);
    // Both cameras stand at the origin and look in opposite directions, so what one sees in front
    // the other has behind it.
    back.GetNode().SetForward(Vec3::Back());
    back.FarClip = 100.0f;
    struct Placed {
        const char* Name;
        Vec3 Position;
        float Scale;
        bool SeenAhead, SeenBack;
    };
    // The large cube has its centre at x = 14, but a scale of 20 brings its near side in to about
    // x = 4. Judging by the centre alone could drop it. The cube at the origin surrounds both
    // cameras and has to reach both.
    const Placed placed[] = {
        {"ahead", {0, 0, 10}, 1, true, false},
        {"behind", {0, 0, -10}, 1, false, true},
        {"far aside", {40, 0, 10}, 1, false, false},
        {"large, reaching into view", {14, 0, 30}, 20, true, false},
        {"past the far clip", {0, 0, 150}, 1, false, false},
        {"around the cameras", {0, 0, 0}, 1, true, true},
    };
    for (const Placed& p : placed) {
        MeshRenderer& cube = w.AddCube(p.Name);
        cube.GetNode().SetPosition(p.Position);
        cube.GetNode().SetLocalScale(Vec3::One() * p.Scale);
    }
    // All cubes exist before this single frame, so both draws are made from the same scene.
    w.Run.Frames(1);
    ASSERT_EQ(w.Device->Draws.size(), 2u);
    for (const Placed& p : placed) {
        for (int d = 0; d < 2; ++d) {
            const auto& items = w.Device->Draws[static_cast<std::size_t>(d)].Items;
            const bool sent = std::any_of(items.begin(), items.end(), [&](const DrawItem& item) {
                // The fourth column of the model matrix holds the translation. Items are told
                // apart by it, so no two entries in the table may share a position.
                return Vec3(glm::vec3(item.Model[3])) == p.Position;
            });
            // Draw 0 belongs to the camera with depth 0, looking ahead, and draw 1 to the one with
            // depth 1, looking back.
            EXPECT_EQ(sent, d == 0 ? p.SeenAhead : p.SeenBack) << p.Name << (d == 0 ? " ahead" : " back");
        }
    }
}

TEST(SceneRenderer, WhatLiesWhollyInTheFogIsLeftOutWhereTheClearShowsWhatIsBehindIt) {
    struct Case {
        CameraClear Clear;
        bool FarSent;
    };
    // DepthOnly and Nothing keep the colours already in the target. A cube hidden by fog would
    // still cover them, so leaving it out would change the picture; after a clear to sky or a
    // solid colour it may be dropped.
    for (const Case& c : {Case{CameraClear::Sky, false}, Case{CameraClear::SolidColor, false},
                          Case{CameraClear::DepthOnly, true}, Case{CameraClear::Nothing, true}}) {
        World w;
        Camera& camera = w.AddCamera("Camera");
        camera.ClearFlags = c.Clear;
        camera.FogStart = 10.0f;
        camera.FogEnd = 30.0f;
        w.AddCube("Near").GetNode().SetPosition({0, 0, 20});
        w.AddCube("Past the fog").GetNode().SetPosition({0, 0, 40});
        // The centre lies past the fog's end at 30, but half an edge of 0.5 puts the near face at
        // about 29.9, still inside. Culling by the centre would lose it.
        w.AddCube("Reaching out of it").GetNode().SetPosition({0, 0, 30.4f});
        w.Run.Frames(1);
        ASSERT_FALSE(w.Device->Draws.empty());
        std::size_t cubes = 0;
        for (const DrawItem& item : w.Device->Draws.front().Items) {
            // Counting by material leaves out items drawn with any other material, such as one for
            // the sky.
            cubes += item.Surface == w.Red.get() ? 1 : 0;
        }
        // Near and the cube reaching out of the fog make 2; the one at 40 makes 3 where it is
        // sent.
        EXPECT_EQ(cubes, c.FarSent ? 3u : 2u) << static_cast<int>(c.Clear);
    }
}

TEST(SceneRenderer, SmallRoundObjectsAreSentInTheirCoarseShape) {
    World w;
    w.AddCamera("Camera");
    SceneObject& figure = w.S().CreateObject("Figure");
    figure.GetNode().SetPosition({0, 0, 5});
    // The limb's own scale stays 1, so only the scale inherited from the figure can make it count
    // as small.
    figure.GetNode().SetLocalScale({0.1f, 0.1f, 0.1f});
    MeshRenderer& limb = w.AddCube("Limb", &figure.GetNode());
    limb.GetSceneObject().GetComponent<MeshFilter>()->Shape = MeshShape::Capsule;
    ASSERT_EQ(w.ItemsDrawn(), 1u);
    // The second argument of BuiltinMesh is the size to choose detail for, here the limb's 0.1 in
    // the world.
    EXPECT_EQ(w.Device->Draws.front().Items.front().Geometry,
              MeshFilter::BuiltinMesh(MeshShape::Capsule, 0.1f).get())
        << "the parent's scale makes the limb small";
    // The same limb must change its mesh when the parent grows, so the choice cannot be made once
    // and kept.
    figure.GetNode().SetLocalScale({3, 3, 3});
    ASSERT_EQ(w.ItemsDrawn(), 1u);
    EXPECT_EQ(w.Device->Draws.front().Items.front().Geometry,
              MeshFilter::BuiltinMesh(MeshShape::Capsule).get());
}

TEST(SceneRenderer, FarRoundObjectsAreSentAsTheirStandInsInLessDetail) {
    World w;
    w.AddCamera("Camera");
    SceneObject& figure = w.S().CreateObject("Figure");
    figure.GetNode().SetLocalScale({0.4f, 0.4f, 0.4f});
    MeshRenderer& head = w.AddCube("Head", &figure.GetNode());
    head.GetSceneObject().GetComponent<MeshFilter>()->Shape = MeshShape::Sphere;
    // The filter's mesh for a sphere of size 0.4 serves as the measure for both detail and
    // outline.
    const Mesh* near = MeshFilter::BuiltinMesh(MeshShape::Sphere, 0.4f).get();
    // One more than the nearest mesh has, so the strict comparison in the loop also holds on the
    // first round, where that very mesh is sent.
    size_t triangles = near->TriangleCount() + 1;
    for (const float z : {4.0f, 20.0f, 30.0f, 90.0f}) {
        figure.GetNode().SetPosition({0, 0, z});
        ASSERT_EQ(w.ItemsDrawn(), 1u);
        const Mesh* sent = w.Device->Draws.front().Items.front().Geometry;
        if (z == 4.0f) {
            EXPECT_EQ(sent, near) << "near: as the filter gives it";
        }
        EXPECT_LT(sent->TriangleCount(), triangles) << "each step further is coarser, at " << z;
        triangles = sent->TriangleCount();
        // Max + Min is twice the centre and Max - Min the full size, so 0.1 allows the centre to
        // move by 0.05 along an axis.
        const MeshBounds& bounds = sent->Bounds();
        // The same place and height; a few facets make a polygon inside the circle, a little narrower.
        ExpectNear(Vec3(bounds.Max + bounds.Min), Vec3(near->Bounds().Max + near->Bounds().Min), 0.1f);
        ExpectNear(Vec3(bounds.Max - bounds.Min), Vec3(near->Bounds().Max - near->Bounds().Min), 0.25f);
    }
}

TEST(SceneRenderer, CamerasDrawByDepthIntoTheirTargetsAndDisabledOnesDoNot) {
    World w;
    // Created out of depth order, with the disabled camera's depth between the other two, so
    // creation order would give a different result from sorting by depth.
    Camera& late = w.AddCamera("Late", 5);
    Camera& early = w.AddCamera("Early", -1);
    Camera& off = w.AddCamera("Off", 0);
    off.SetEnabled(false);
    early.TargetTexture = std::make_shared<RenderTexture>(RenderTextureDesc{64, 32});
    early.ClearFlags = CameraClear::DepthOnly;
    late.ClearColor = Rgba::Green();
    w.AddCube("Cube");
    w.Run.Frames(1);
    // Early at -1 comes first and Late at 5 second; Off leaves no draw behind.
    ASSERT_EQ(w.Device->Draws.size(), 2u);
    const RenderView& first = w.Device->Draws[0].View;
    const RenderView& second = w.Device->Draws[1].View;
    EXPECT_EQ(first.Target, early.TargetTexture.get());
    EXPECT_EQ(first.Clear, ClearMode::DepthOnly);
    // A null target stands for drawing to the screen, as Late has no texture.
    EXPECT_EQ(second.Target, nullptr);
    EXPECT_EQ(second.Background, Rgba::Green());
    EXPECT_EQ(second.View, late.ViewMatrix());
}

TEST(SceneRenderer, PostRenderPassesChainFromTheCamerasOwnImageToItsTarget) {
    World w;
    Camera& camera = w.AddCamera("Camera");
    camera.TargetTexture = std::make_shared<RenderTexture>(RenderTextureDesc{100, 50});
    auto& first = camera.GetSceneObject().AddComponent<ProbePass>();
    auto& skipped = camera.GetSceneObject().AddComponent<ProbePass>();
    auto& second = camera.GetSceneObject().AddComponent<ProbePass>();
    // Sits between two enabled passes, so the chain has to join the first directly to the third.
    skipped.SetEnabled(false);
    w.AddCube("Cube");
    w.Run.Frames(1);

    ASSERT_EQ(w.Device->Draws.size(), 1u);
    RenderTexture* image = w.Device->Draws[0].View.Target;
    ASSERT_NE(image, nullptr);
    // The camera draws into an image apart from its target, which the first pass can then read
    // while writing elsewhere.
    EXPECT_NE(image, camera.TargetTexture.get());
    EXPECT_EQ(image->Width(), 100);
    EXPECT_TRUE(image->HasDepth()) << "passes read the camera's depth";
    ASSERT_EQ(first.Seen.size(), 1u);
    ASSERT_EQ(second.Seen.size(), 1u);
    EXPECT_TRUE(skipped.Seen.empty());
    EXPECT_EQ(first.Seen[0].first, image);
    // The second enabled pass reads what the first wrote. The whole path is camera image,
    // intermediate image, target texture.
    EXPECT_EQ(second.Seen[0].first, first.Seen[0].second);
    EXPECT_NE(first.Seen[0].second, image);
    EXPECT_EQ(second.Seen[0].second, camera.TargetTexture.get());
    // One blit per enabled pass; a third would mean an extra copy at the end of the chain.
    EXPECT_EQ(w.Device->Blits.size(), 2u);

    // Later frames reuse the same images instead of making new ones.
    w.Run.Frames(1);
    // Each entry is a pair of pointers, so equality means both source and destination are the same
    // images as in the first frame.
    EXPECT_EQ(first.Seen[1], first.Seen[0]);
    EXPECT_EQ(second.Seen[1], second.Seen[0]);
}

TEST(SceneRenderer, AFailingPassIsLoggedAndTheFrameGoesOn) {
    World w;
    Camera& camera = w.AddCamera("Camera");
    camera.GetSceneObject().AddComponent<ProbePass>().Throw = true;
    Camera& other = w.AddCamera("Other", 1);
    // Captures the log from before the frame runs, so the error raised during it can be counted.
    LogCapture log;
    w.Run.Frames(1);
    EXPECT_EQ(w.Device->Draws.size(), 2u) << "the next camera still draws";
    // Other has depth 1 and draws after the camera whose pass throws, which shows that the
    // exception does not leave the renderer's frame.
    EXPECT_EQ(w.Device->Draws[1].View.View, other.ViewMatrix());
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Texts(LogLevel::Error)[0].find("pass failed"), std::string::npos)
        << log.Texts(LogLevel::Error)[0];
}

TEST(SceneRenderer, BillboardsTurnToEachCamera) {
    World w;
    Camera& front = w.AddCamera("Front");
    front.GetNode().SetPosition({0, 0, -10});
    Camera& side = w.AddCamera("Side", 1);
    side.GetNode().SetPosition({10, 0, 0});
    side.GetNode().SetForward({-1, 0, 0});
    Sparks& sparks = w.S().CreateObject("Sparks").AddComponent<Sparks>();
    // The second billboard has an angle of 90, which must not change which way it faces.
    sparks.Items = {{{0, 0, 0}, 2.0f, 0.0f, Rgba::Red()}, {{0, 3, 0}, 1.0f, 90.0f, Rgba::Green()}};
    w.Run.Frames(1);
    ASSERT_EQ(w.Device->Draws.size(), 2u);
    for (std::size_t d = 0; d < 2; ++d) {
        // Forward points from the camera into the scene, so its negative is where a quad has to
        // face: (0, 0, -1) for Front and (1, 0, 0) for Side.
        const Vec3 back = -(d == 0 ? front.GetNode().Forward() : side.GetNode().Forward());
        const auto& items = w.Device->Draws[d].Items;
        ASSERT_EQ(items.size(), 2u);
        for (std::size_t i = 0; i < items.size(); ++i) {
            // Items are matched to billboards by index, so this relies on both being in the same
            // order. A w of 0 turns the vector without moving it, leaving its length equal to the
            // scale.
            const Billboard& b = sparks.Items[i];
            // The quad's front (-z) faces back along the camera's view, and its edge is the billboard's size.
            const Vec3 facing = Vec3(glm::vec3(items[i].Model * glm::vec4(0, 0, -1, 0)));
            EXPECT_NEAR(Vec3::Dot(facing.Normalized(), back), 1.0f, 1e-4f) << "draw " << d << " item " << i;
            EXPECT_NEAR(facing.Length(), b.Size, 1e-4f);
            EXPECT_EQ(items[i].Color, b.Color);
        }
    }
    // Disabling runs OnDisable, which takes the source off the renderer's list before the next
    // frame.
    sparks.SetEnabled(false);
    EXPECT_EQ(w.ItemsDrawn(), 0u);
}
