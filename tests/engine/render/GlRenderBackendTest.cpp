/*
 * Draws small scenes of known geometry through the render backend, reads the pixels back and
 * compares them with colours worked out by hand. Most tests open a GL context first and leave
 * early without one; the last needs no device. The helpers below build the view, the matrices and
 * the materials, and drawFrame takes one view through BeginFrame, Draw, ReadPixels and EndFrame.
 * Tests that need several views, targets or full-screen passes in one frame make those calls
 * themselves. The backend gathers its errors in a list that is emptied when taken, so the tests
 * look at it once their drawing is done.
 */
#include "engine/render/GlRenderBackend.h"

#include "engine/assets/ResourceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostRenderPass.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture2D.h"
#include "tests/common/ExpectNear.h"
#include "tests/common/GlTestContext.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Width and height of the frames, equal so that they match the aspect ratio of 1 in viewFrom. The
// size is even, so pixel kSize / 2 = 32 touches the exact centre with its lower left corner.
constexpr int kSize = 64;
// The clear colour shares no channel with the red and green the items mostly use, so one pixel
// tells item from background.
const Rgba kBlue{0, 0, 1, 1};

// With a 60 degree field of view, a distance d shows 2 * d * tan(30°) units. The near face of a
// unit cube at the origin, 3.5 away from an eye at z -4, is thus about 64 / 4.04 = 16 pixels wide,
// covering roughly 24 to 40. The up vector must not be parallel to the line of sight, so callers
// looking straight down or up pass another one.
RenderView viewFrom(const Vec3& eye, const Vec3& target = Vec3::Zero(), const Vec3& up = Vec3::Up()) {
    RenderView view;
    view.Position = eye;
    view.View = RenderView::LookAt(eye, target, up);
    view.Projection = RenderView::Perspective(60.0f, 1.0f, 0.5f, 10.0f);
    // Near and Far repeat the planes given to the projection above; change them together.
    view.Near = 0.5f;
    view.Far = 10.0f;
    view.Background = kBlue;
    return view;
}

// The scale applies first and the translation after it, so the position is not scaled: at({0, 0,
// 3}, 3) gives a unit cube reaching from z 1.5 to 4.5.
glm::mat4 at(const Vec3& position, float scale = 1.0f) {
    return glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(position)), glm::vec3(scale));
}

Material material(const char* shader) {
    // An ASSERT is not allowed in a function that returns a value, so an unknown name marks the
    // test as failed and carries on.
    auto found = Shader::Find(shader);
    EXPECT_TRUE(found) << shader;
    return Material(found);
}

// The default tolerance is two steps of an 8-bit channel, room for the rounding of blending and
// filtering. Colours made only of 0 and 1 survive storage unchanged, and tests of those mostly
// compare exactly.
void expectColorNear(const Rgba& actual, const Rgba& expected, float tolerance = 2.0f / 255.0f) {
    ExpectNear(actual, expected, tolerance);
}

// Draws one view as a whole frame and returns what the screen then shows; a null target in
// ReadPixels means the screen. The frame is still open when it is read, and the returned image can
// be used after it has ended.
std::shared_ptr<Texture2D> drawFrame(RenderBackend& backend, const RenderView& view,
                                     std::span<const DrawItem> items) {
    backend.BeginFrame(kSize, kSize);
    backend.Draw(view, items);
    auto image = backend.ReadPixels(nullptr);
    backend.EndFrame();
    return image;
}

// Taking the errors empties the list, so a second call reports only what came in between. Each
// message becomes a failure of its own and the test goes on.
void expectNoErrors(RenderBackend& backend) {
    for (const std::string& e : backend.TakeErrors()) {
        ADD_FAILURE() << e;
    }
}

} // namespace

TEST(GlRenderBackend, DrawsARedCubeInTheCentreOverTheClearColour) {
    OPEN_GL_OR_LEAVE(gl);
    const auto box = Mesh::Box();
    const Material unlit = material("Unlit");
    // A draw item holds plain pointers to its mesh and material, so both must outlive the Draw
    // call.
    const DrawItem items[] = {{box.get(), &unlit, at({0, 0, 0}), Rgba::Red()}};
    const auto image = drawFrame(gl->Backend(), viewFrom({0, 0, -4}), items);
    // The pixel checks below dereference the image, so a failed read has to end the test here.
    ASSERT_TRUE(image);
    ASSERT_EQ(image->Width(), kSize);
    EXPECT_EQ(image->GetPixel(kSize / 2, kSize / 2), Rgba::Red());
    // The cube covers only about the middle 16 pixels, so opposite corners show the clear colour
    // and prove that it reaches the whole frame.
    EXPECT_EQ(image->GetPixel(0, 0), kBlue);
    EXPECT_EQ(image->GetPixel(kSize - 1, kSize - 1), kBlue);
    expectNoErrors(gl->Backend());
}

TEST(GlRenderBackend, AScissorLimitsTheItemsOfItsViewNotTheClearNorTheNextViewOnBothApis) {
    for (const bool gles : {false, true}) {
        std::string error;
        // The context lives for one turn of the loop, so the desktop one is gone before the GLES
        // one is opened.
        auto gl = GlTestContext::Open(error, gles);
        if (!gl) {
            if (GlTestContext::Required()) FAIL() << "GAME_REQUIRE_GL=1 but no GL context: " << error;
            GTEST_SKIP() << "no GL context, pixel test skipped: " << error;
        }
        // Asking for GLES may still yield another API. Moving on keeps the desktop result, where a
        // skip would mark the whole test as skipped.
        if (gles && gl->Win().Api() != GlApi::Es30) continue; // the desktop half has run
        const auto box = Mesh::Box();
        const Material unlit = material("Unlit");
        RenderView clipped;
        // One world unit is one pixel, with the origin at the lower left, so the positions below
        // can be read as pixel coordinates.
        clipped.Projection = RenderView::Orthographic(0, kSize, 0, kSize, -100, 100);
        clipped.Background = kBlue;
        // Left, bottom, width and height: it takes in columns 8 to 8 + 20 - 1 = 27 and rows 16 to
        // 16 + 24 - 1 = 39.
        clipped.Scissor = PixelRect{8, 16, 20, 24};
        RenderView after = clipped;
        // Without a clear of its own, the second view adds to the first one's picture instead of
        // wiping it.
        after.Clear = ClearMode::None;
        // The copy brought the scissor along; it must go, or the green cube would be cut away.
        after.Scissor.reset();
        // A cube 128 wide around (32, 32) reaches from -32 to 96, so without the scissor it would
        // fill the screen. Its depth of ±64 stays within the projection's ±100.
        const DrawItem cover[] = {{box.get(), &unlit, at({32, 32, 0}, 2 * kSize), Rgba::Red()}};
        // Covers 44 to 52 both ways, wholly outside the first view's scissor, so it appears only
        // if that scissor is no longer in force.
        const DrawItem corner[] = {{box.get(), &unlit, at({48, 48, 0}, 8), Rgba::Green()}};
        gl->Backend().BeginFrame(kSize, kSize);
        gl->Backend().Draw(clipped, cover);
        gl->Backend().Draw(after, corner);
        const auto image = gl->Backend().ReadPixels(nullptr);
        gl->Backend().EndFrame();
        ASSERT_TRUE(image);
        const char* api = gles ? "GLES" : "desktop GL";
        EXPECT_EQ(image->GetPixel(8, 16), Rgba::Red()) << api << ": the scissor's first pixel";
        EXPECT_EQ(image->GetPixel(27, 39), Rgba::Red()) << api << ": its last";
        // Each probe lies one pixel past one edge while its other coordinate is inside the
        // scissor, so only that edge can explain the colour.
        EXPECT_EQ(image->GetPixel(7, 20), kBlue) << api << ": left of it, cleared";
        EXPECT_EQ(image->GetPixel(28, 20), kBlue) << api;
        EXPECT_EQ(image->GetPixel(20, 40), kBlue) << api << ": above it";
        EXPECT_EQ(image->GetPixel(0, 63), kBlue) << api << ": the clear reaches the corners";
        EXPECT_EQ(image->GetPixel(48, 48), Rgba::Green()) << api << ": the next view is not clipped";
        expectNoErrors(gl->Backend());
    }
}

TEST(GlRenderBackend, ResourcesWithoutSharedOwnershipDrawInEveryFrame) {
    OPEN_GL_OR_LEAVE(gl);
    // Held on the stack: the device copy is dropped after each frame and made again in the next.
    const Mesh box = *Mesh::Box();
    const Material unlit = material("Unlit");
    const DrawItem items[] = {{&box, &unlit, at({0, 0, 0}), Rgba::Green()}};
    // The first frame would pass with any scheme; the second and third need the device copy to be
    // made again.
    for (int frame = 0; frame < 3; ++frame) {
        const auto image = drawFrame(gl->Backend(), viewFrom({0, 0, -4}), items);
        EXPECT_EQ(image->GetPixel(kSize / 2, kSize / 2), Rgba::Green()) << "frame " << frame;
    }
    expectNoErrors(gl->Backend());
}

// The plane is seen from above and then from below at the same distance, so the side it turns to
// the camera is the only difference. From below, the background must show through.
TEST(GlRenderBackend, BackFacesAreCulled) {
    OPEN_GL_OR_LEAVE(gl);
    const auto plane = Mesh::Plane(2.0f, 2.0f);
    const Material unlit = material("Unlit");
    const DrawItem items[] = {{plane.get(), &unlit, at({0, 0, 0}), Rgba::Red()}};
    struct Case {
        Vec3 Eye;
        bool Visible;
    };
    for (const Case& c : {Case{{0, 3, 0}, true}, Case{{0, -3, 0}, false}}) {
        // The line of sight runs along y, so the usual up vector would be parallel to it; Forward
        // stands in.
        const auto image = drawFrame(gl->Backend(), viewFrom(c.Eye, Vec3::Zero(), Vec3::Forward()), items);
        EXPECT_EQ(image->GetPixel(kSize / 2, kSize / 2), c.Visible ? Rgba::Red() : kBlue)
            << "eye y " << c.Eye.y;
    }
    expectNoErrors(gl->Backend());
}

TEST(GlRenderBackend, LitFacesTurnedToTheLightAreBrighter) {
    OPEN_GL_OR_LEAVE(gl);
    const auto box = Mesh::Box();
    const Material lit = material("Lit");
    const DrawItem items[] = {{box.get(), &lit, at({0, 0, 0}), Rgba::White()}};
    // The camera sees the cube's -z face. Light travelling +z falls on it; light travelling -z does not.
    RenderView view = viewFrom({0, 0, -4});
    // With a white item, the red channel read back is the brightness itself.
    view.AmbientColor = {0.25f, 0.25f, 0.25f, 1.0f};
    view.LightColor = {0.5f, 0.5f, 0.5f, 1.0f};
    view.LightDirection = Vec3::Forward();
    const float towards = drawFrame(gl->Backend(), view, items)->GetPixel(kSize / 2, kSize / 2).r;
    view.LightDirection = Vec3::Back();
    const float away = drawFrame(gl->Backend(), view, items)->GetPixel(kSize / 2, kSize / 2).r;
    // Ambient plus full light on a face met head-on: 0.25 + 0.5 = 0.75. Turned away, the light
    // adds nothing and takes nothing, which leaves the ambient 0.25.
    EXPECT_NEAR(towards, 0.75f, 0.01f);
    EXPECT_NEAR(away, 0.25f, 0.01f);
    expectNoErrors(gl->Backend());
}

TEST(GlRenderBackend, NearerObjectsHideFartherOnesInAnyOrder) {
    OPEN_GL_OR_LEAVE(gl);
    const auto box = Mesh::Box();
    const Material unlit = material("Unlit");
    const Material lit = material("Lit"); // another shader, so the two are not one draw
    // The near cube's face is 3.5 away and about 16 pixels wide, rows 24 to 40. The far one, three
    // units wide and 5.5 away, covers about 30 pixels, rows 17 to 47.
    const DrawItem nearRed{box.get(), &unlit, at({0, 0, 0}), Rgba::Red()};
    const DrawItem farGreen{box.get(), &lit, at({0, 0, 3}, 3.0f), Rgba::Green()};
    for (const bool nearFirst : {true, false}) {
        // The same two items in both orders: the result must come from depth and not from the
        // list.
        const DrawItem items[] = {nearFirst ? nearRed : farGreen, nearFirst ? farGreen : nearRed};
        const auto image = drawFrame(gl->Backend(), viewFrom({0, 0, -4}), items);
        EXPECT_EQ(image->GetPixel(kSize / 2, kSize / 2), Rgba::Red()) << "near first: " << nearFirst;
        // Row 20 is below the near cube but still on the far one. Lit shading sets how bright the
        // green is, so only a lower bound is checked.
        EXPECT_GT(image->GetPixel(kSize / 2, 20).g, 0.1f) << "the far cube shows around the near one";
    }
    expectNoErrors(gl->Backend());
}

TEST(GlRenderBackend, ItemsSharingMeshShaderAndTextureBecomeOneInstancedDraw) {
    OPEN_GL_OR_LEAVE(gl);
    const auto box = Mesh::Box();
    const Material unlit = material("Unlit");
    // A copy with the same shader but its own texture, so the texture alone separates the two
    // groups later on.
    Material textured = unlit;
    auto green = std::make_shared<Texture2D>(1, 1);
    green->Fill(Rgba::Green());
    textured.SetTexture("_MainTex", green);

    const RenderView view = viewFrom({0, 0, -8});
    // Centres a ten by ten grid on the origin: column 0 lands at (0 - 4.5) * 0.6 = -2.7 and column
    // 9 at 2.7. The cubes are 0.5 wide, which leaves gaps of 0.1.
    auto place = [](int x, int y) { return Vec3((x - 4.5f) * 0.6f, (y - 4.5f) * 0.6f, 0.0f); };
    std::vector<DrawItem> items;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            // The colour encodes the place, red for the column and blue for the row, so an
            // instance given another's matrix or colour shows up.
            const Rgba colour{x / 9.0f, 0.0f, y / 9.0f, 1.0f};
            items.push_back({box.get(), &unlit, at(place(x, y), 0.5f), colour});
        }
    }
    auto image = drawFrame(gl->Backend(), view, items);
    // Differing matrices and colours must not split the group. The statistics cover the latest
    // frame only, as the count of 2 after the second frame shows.
    EXPECT_EQ(gl->Backend().Stats().DrawCalls, 1);
    EXPECT_EQ(gl->Backend().Stats().Instances, 100);
    // Each instance keeps its own matrix and colour.
    for (const auto& [x, y] : {std::pair{0, 0}, {9, 0}, {0, 9}, {9, 9}, {3, 6}}) {
        // Finds the pixel from the same world point instead of a fixed number. The point is the
        // cube's centre, and the ray to it meets the front face a little further in, at 2.7 * 7.75
        // / 8 = 2.62 for the outermost cubes, still within 2.45 to 2.95.
        const Vec3 p = view.WorldToScreenPoint(place(x, y), kSize, kSize);
        expectColorNear(image->GetPixel(static_cast<int>(p.x), static_cast<int>(p.y)),
                        {x / 9.0f, 0.0f, y / 9.0f, 1.0f});
    }

    // Half of them with another texture: two groups, whatever the order in the list.
    for (std::size_t i = 0; i < items.size(); i += 2) {
        items[i].Surface = &textured;
    }
    image = drawFrame(gl->Backend(), view, items);
    EXPECT_EQ(gl->Backend().Stats().DrawCalls, 2);
    const Vec3 p = view.WorldToScreenPoint(place(0, 0), kSize, kSize);
    expectColorNear(image->GetPixel(static_cast<int>(p.x), static_cast<int>(p.y)),
                    Rgba::Black() /* 0 red x green */);
    expectNoErrors(gl->Backend());
}

TEST(GlRenderBackend, TexturePixelsReachTheScreenOnlyAfterApply) {
    OPEN_GL_OR_LEAVE(gl);
    // From 3 units above, the view takes in about 3.5 units, so the plane fills the screen.
    const auto plane = Mesh::Plane(4.0f, 4.0f);
    Material unlit = material("Unlit");
    auto texture = std::make_shared<Texture2D>(2, 2);
    texture->Fill(Rgba::White());
    unlit.SetTexture("_MainTex", texture);
    const DrawItem items[] = {{plane.get(), &unlit, at({0, 0, 0}), Rgba::White()}};
    const RenderView view = viewFrom({0, 3, 0}, Vec3::Zero(), Vec3::Forward());

    // The first draw uploads the pixels as they are, without an Apply.
    EXPECT_EQ(drawFrame(gl->Backend(), view, items)->GetPixel(kSize / 2, kSize / 2), Rgba::White());
    texture->Fill(Rgba::Red());
    // Fill changes only the pixels in memory; the device keeps its earlier copy until Apply marks
    // it as out of date.
    EXPECT_EQ(drawFrame(gl->Backend(), view, items)->GetPixel(kSize / 2, kSize / 2), Rgba::White());
    texture->Apply();
    EXPECT_EQ(drawFrame(gl->Backend(), view, items)->GetPixel(kSize / 2, kSize / 2), Rgba::Red());
    expectNoErrors(gl->Backend());
}

TEST(GlRenderBackend, RenderTexturesAreTargetsOfTheirOwnAndTexturesToShow) {
    OPEN_GL_OR_LEAVE(gl);
    RenderBackend& backend = gl->Backend();
    const auto box = Mesh::Box();
    const Material unlit = material("Unlit");
    const DrawItem items[] = {{box.get(), &unlit, at({0, 0, 0}), Rgba::Red()}};
    // Half the screen's size but just as square, so the same projection fits both.
    const auto target = std::make_shared<RenderTexture>(RenderTextureDesc{32, 32});
    // Equal in description but with storage of its own, which the blue clear below puts to the
    // test.
    const auto twin = RenderTexture::CreateLike(*target);
    EXPECT_EQ(twin->Desc(), target->Desc());

    backend.BeginFrame(kSize, kSize);
    RenderView view = viewFrom({0, 0, -4});
    view.Background = Rgba::Black();
    backend.Draw(view, {}); // the screen: black
    // The same view is aimed at three targets in turn, each with its own background. They are read
    // only after all are drawn, so a draw that lands in the wrong one is caught.
    view.Target = target.get();
    view.Background = Rgba::Green();
    backend.Draw(view, items);
    view.Target = twin.get();
    view.Background = kBlue;
    backend.Draw(view, {});

    const auto pixels = backend.ReadPixels(target.get());
    // On 32 pixels the cube is about 8 wide, columns 12 to 20, so the middle is red and the corner
    // shows the background.
    EXPECT_EQ(pixels->GetPixel(16, 16), Rgba::Red());
    EXPECT_EQ(pixels->GetPixel(0, 0), Rgba::Green());
    EXPECT_EQ(backend.ReadPixels(twin.get())->GetPixel(16, 16), kBlue) << "the twin is a target of its own";
    EXPECT_EQ(backend.ReadPixels(nullptr)->GetPixel(kSize / 2, kSize / 2), Rgba::Black());

    Texture2D copy(32, 32);
    // The copy lands in the texture's pixels in memory, where GetPixel can read it straight away.
    ASSERT_TRUE(backend.CopyTexture(*target, copy));
    EXPECT_EQ(copy.GetPixel(16, 16), Rgba::Red());

    // The arguments are source, destination and material: a null destination is the screen and a
    // null material a plain copy. The 32 pixels are stretched over 64, and since the screen was
    // black, the red and green found there can only come from this call.
    backend.Blit(target.get(), nullptr, nullptr);
    const auto screen = backend.ReadPixels(nullptr);
    EXPECT_EQ(screen->GetPixel(kSize / 2, kSize / 2), Rgba::Red());
    EXPECT_EQ(screen->GetPixel(1, 1), Rgba::Green());
    backend.EndFrame();
    expectNoErrors(backend);
}

TEST(GlRenderBackend, FullScreenPassDrawsItsSourceThroughAMaterial) {
    OPEN_GL_OR_LEAVE(gl);
    RenderBackend& backend = gl->Backend();
    auto source = std::make_shared<Texture2D>(4, 4);
    source->Fill(Rgba::Red());
    const Material grey = material("UI/ImageGreyShader");
    backend.BeginFrame(kSize, kSize);
    backend.Blit(source.get(), nullptr, &grey);
    // Pure red turns into the same grey in all three channels: 0.299 * 0.8 = 0.239, about 61 of
    // 255.
    const float expected = 0.299f * 0.8f;
    // The source has a single colour, so a spot off the centre serves as well and also shows that
    // the pass reaches beyond the middle.
    expectColorNear(backend.ReadPixels(nullptr)->GetPixel(kSize / 3, kSize / 4),
                    {expected, expected, expected, 1.0f});

    Material sky = material("Sky");
    sky.SetColor("_BottomColor", Rgba::Black());
    sky.SetColor("_TopColor", Rgba::White());
    // A pass without a source: the colours come from the material alone, and it paints over the
    // grey of the earlier pass in the same frame.
    backend.Blit(nullptr, nullptr, &sky);
    const auto image = backend.ReadPixels(nullptr);
    // Row 0 is the bottom of the picture and kSize - 1 the top, so the gradient has to rise from
    // black to white.
    EXPECT_LT(image->GetPixel(0, 0).r, 0.05f);
    EXPECT_GT(image->GetPixel(0, kSize - 1).r, 0.95f);
    backend.EndFrame();
    expectNoErrors(backend);
}

TEST(GlRenderBackend, CameraEffectBlendsWhatLiesBeyondTheLeastDepth) {
    OPEN_GL_OR_LEAVE(gl);
    RenderBackend& backend = gl->Backend();
    const auto box = Mesh::Box();
    const Material unlit = material("Unlit");
    // Camera at z -4, far plane 10: the near face of the cube is 3.5 away (0.35 of far), the background 1.
    const DrawItem items[] = {{box.get(), &unlit, at({0, 0, 0}), Rgba::Red()}};
    const auto scene = std::make_shared<RenderTexture>(RenderTextureDesc{kSize, kSize});
    struct Case {
        float LeastDepth;
        Rgba Centre;
        Rgba Corner;
    };
    // The blend colour is opaque, so a blended pixel turns fully green.
    const Rgba blended{0.0f, 1.0f, 0.0f, 1.0f};
    for (const Case& c :
         {Case{0.5f, Rgba::Red(), blended}, Case{0.2f, blended, blended}, Case{1.0f, Rgba::Red(), kBlue}}) {
        Material effect = material("Cunstom/CameraEffect");
        effect.SetColor("_BlendColor", Rgba::Green());
        effect.SetFloat("_LeastDepth", c.LeastDepth);
        backend.BeginFrame(kSize, kSize);
        RenderView view = viewFrom({0, 0, -4});
        // The scene goes into a render texture first because the effect reads the depth that was
        // drawn along with the colour.
        view.Target = scene.get();
        backend.Draw(view, items);
        // With a least depth of 0.5 the cube at 0.35 stays red and the background at 1 turns
        // green; with 0.2 both lie beyond it. With 1.0 neither does: the background is exactly at
        // the limit, and only what is past it blends.
        backend.Blit(scene.get(), nullptr, &effect);
        const auto image = backend.ReadPixels(nullptr);
        backend.EndFrame();
        expectColorNear(image->GetPixel(kSize / 2, kSize / 2), c.Centre);
        expectColorNear(image->GetPixel(2, 2), c.Corner);
    }
    expectNoErrors(backend);
}

TEST(GlRenderBackend, TransparentItemsBlendOverOpaqueOnesListedAfterThem) {
    OPEN_GL_OR_LEAVE(gl);
    const auto box = Mesh::Box();
    const Material unlit = material("Unlit");
    const Material ui = material("UI/Default");
    // The veil comes first in the list and is nearer; it is still drawn after the opaque cube.
    const DrawItem items[] = {{box.get(), &ui, at({0, 0, -1}), {1, 1, 1, 0.5f}},
                              {box.get(), &unlit, at({0, 0, 1}), Rgba::Red()}};
    // Two layers of half-transparent white over red: (1, 0, 0) becomes (1, 0.5, 0.5) and then (1,
    // 0.75, 0.75).
    const auto image = drawFrame(gl->Backend(), viewFrom({0, 0, -4}), items);
    // UI/Default has no culling: front and back faces of the veil both blend.
    expectColorNear(image->GetPixel(kSize / 2, kSize / 2), {1.0f, 0.75f, 0.75f, 1.0f}, 0.02f);
    expectNoErrors(gl->Backend());
}

TEST(GlRenderBackend, DecalsBlendOverGeometryTransparentItemsOverDecalsAndTheSkyStaysBehind) {
    OPEN_GL_OR_LEAVE(gl);
    const auto box = Mesh::Box();
    const auto plane = Mesh::Plane();
    const auto quad = std::make_shared<Mesh>();
    // Two triangles that share the diagonal from corner 0 to corner 2.
    quad->SetGeometry({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, {}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
                      {0, 1, 2, 0, 2, 3});
    Material sky = material("Sky");
    // Top and bottom get the same green, so the gradient plays no part in the checks.
    sky.SetColor("_TopColor", Rgba::Green());
    sky.SetColor("_BottomColor", Rgba::Green());
    const Material unlit = material("Unlit");
    const Material shadow = material("BlobShadow");
    const Material spark = material("Particles/Billboard");
    // The planes face up; turned to face the camera, which looks along +z.
    const glm::mat4 facing = glm::rotate(glm::mat4(1.0f), -0.5f * math::Pi, glm::vec3(1, 0, 0));
    // Listed back to front of the drawing order: each must still land where its queue puts it.
    const DrawItem items[] = {
        {plane.get(),
         &spark,
         glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -1.0f)) * facing,
         {1, 1, 1, 0.5f}},
        {plane.get(),
         &shadow,
         glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -0.6f)) * facing,
         {0, 0, 0, 0.5f}},
        {quad.get(), &sky, glm::mat4(1.0f), Rgba::White()},
        {box.get(), &unlit, at({0, 0, 0}), Rgba::Red()},
    };
    // The spark is at z -1, the decal at -0.6 and the cube's face at -0.5, so each lies in front
    // of what it must cover. Worked through: (1, 0, 0) darkens to (0.5, 0, 0), then whitens to
    // (0.75, 0.5, 0.5). Spark before decal would give (0.5, 0.25, 0.25).
    const auto image = drawFrame(gl->Backend(), viewFrom({0, 0, -4}), items);
    // Red, half darkened by the decal, then half whitened by the spark: the other orders give other colours.
    expectColorNear(image->GetPixel(kSize / 2, kSize / 2), {0.75f, 0.5f, 0.5f, 1.0f}, 0.02f);
    // A two-unit quad placed by the camera would span only about 28 pixels in the middle. Green
    // near the corners shows that the sky shader spreads it over the whole screen.
    expectColorNear(image->GetPixel(2, 2), Rgba::Green());
    expectColorNear(image->GetPixel(kSize - 3, kSize - 3), Rgba::Green());
    expectNoErrors(gl->Backend());
}

TEST(GlRenderBackend, EveryShippedShaderBuildsForDesktopGlAndGles) {
    OPEN_GL_OR_LEAVE(gl);
    std::vector<std::string> names;
    for (const ResourceStore::AssetFile& file : ResourceStore::Current().ListAssets()) {
        // Compares the type descriptions themselves, not the addresses of the pointers to them.
        if (*file.Type == typeid(Shader)) {
            // Shader::Find takes the name without its folder, so the leading "Shaders/" is cut
            // off.
            names.push_back(file.Path.substr(std::string("Shaders/").size()));
        }
    }
    // An empty or short listing would let the loop below pass without checking much.
    ASSERT_GE(names.size(), 7u);
    for (const std::string& name : names) {
        const auto shader = Shader::Find(name);
        ASSERT_TRUE(shader) << name;
        // On a desktop context both dialects are checked, so a mistake that only GLES rejects
        // shows up there too.
        for (const ShaderDialect dialect : {ShaderDialect::Glsl330, ShaderDialect::GlslEs300}) {
            if (dialect == ShaderDialect::Glsl330 && gl->Backend().Dialect() == ShaderDialect::GlslEs300) {
                continue; // a GLES context cannot build desktop GLSL
            }
            EXPECT_EQ(gl->Backend().CheckShader(*shader, dialect), "")
                << name << (dialect == ShaderDialect::Glsl330 ? " as GLSL 330" : " as GLSL ES 300");
        }
    }
}

TEST(GlRenderBackend, ABrokenShaderIsReportedOnceWithItsFileLineAndOthersStillDraw) {
    OPEN_GL_OR_LEAVE(gl);
    const auto parsed =
        Shader::Parse("Broken", "Shaders/Broken.glsl",
                      "@vertex\nvoid main() { gl_Position = vec4(0.0); }\n@fragment\n"
                      "void main() {\n    o_Color = vec4(1.0);\n    undefinedThing = 2.0;\n}\n");
    ASSERT_TRUE(parsed.Asset) << parsed.Error;
    const auto box = Mesh::Box();
    const Material broken(parsed.Asset);
    const Material unlit = material("Unlit");
    // The broken item comes first, so the good one has to be drawn after the failure, at the very
    // same place.
    const DrawItem items[] = {{box.get(), &broken, at({0, 0, 0}), Rgba::White()},
                              {box.get(), &unlit, at({0, 0, 0}), Rgba::Red()}};
    const auto image = drawFrame(gl->Backend(), viewFrom({0, 0, -4}), items);
    EXPECT_EQ(image->GetPixel(kSize / 2, kSize / 2), Rgba::Red());
    const auto errors = gl->Backend().TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Shaders/Broken.glsl"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("0:6"), std::string::npos) << "the compiler's line is the file's: " << errors[0];
    // The errors were taken above, so an empty list after a second frame means that the failure is
    // remembered and not reported again.
    drawFrame(gl->Backend(), viewFrom({0, 0, -4}), items);
    EXPECT_TRUE(gl->Backend().TakeErrors().empty());
}

TEST(GlRenderBackend, ScreenshotsAreReadablePngFiles) {
    OPEN_GL_OR_LEAVE(gl);
    const auto box = Mesh::Box();
    const Material unlit = material("Unlit");
    // At x 1 the near face runs from 0.5 to 1.5, about columns 40 to 56, which puts column 48
    // inside it and its mirror image, column 16, on the background.
    const DrawItem items[] = {{box.get(), &unlit, at({1, 0, 0}), Rgba::Red()}}; // right of centre
    const auto image = drawFrame(gl->Backend(), viewFrom({0, 0, -4}), items);
    // The process id keeps test runs that go on side by side from writing the same file.
    const auto path =
        std::filesystem::temp_directory_path() / ("render_screenshot_" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(image->SavePng(path.string()));
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    // The bytes are in memory by now; removing the file before the checks leaves nothing behind
    // when one of them fails.
    std::filesystem::remove(path);
    const auto loaded = Texture2D::Decode(bytes, path.string());
    ASSERT_TRUE(loaded.Asset) << loaded.Error;
    // PNG loses nothing, so the pixels must come back exactly as they were drawn.
    EXPECT_TRUE(std::equal(image->Pixels().begin(), image->Pixels().end(), loaded.Asset->Pixels().begin()));
    EXPECT_EQ(loaded.Asset->GetPixel(kSize * 3 / 4, kSize / 2), Rgba::Red())
        << "the cube sits right of centre";
    EXPECT_EQ(loaded.Asset->GetPixel(kSize / 4, kSize / 2), kBlue);
}

TEST(GlRenderBackend, GlesDrawsWhatDesktopGlDraws) {
    // A lit cube, a transparent veil and the depth-reading camera effect, on each API in turn.
    auto drawScene = [](GlRenderBackend& backend) {
        const auto box = Mesh::Box();
        const Material lit = material("Lit");
        const Material ui = material("UI/Default");
        Material effect = material("Cunstom/CameraEffect");
        // Half-transparent, so where the effect applies, both the scene and the blend colour count
        // in the comparison.
        effect.SetColor("_BlendColor", {0.0f, 1.0f, 0.0f, 0.5f});
        const DrawItem items[] = {{box.get(), &lit, at({0, 0, 0}), Rgba::Red()},
                                  {box.get(), &ui, at({0.5f, 0.5f, -1.5f}, 0.5f), {1, 1, 1, 0.5f}}};
        const auto scene = std::make_shared<RenderTexture>(RenderTextureDesc{kSize, kSize});
        backend.BeginFrame(kSize, kSize);
        RenderView view = viewFrom({1, 1, -4});
        view.Target = scene.get();
        backend.Draw(view, items);
        backend.Blit(scene.get(), nullptr, &effect);
        auto image = backend.ReadPixels(nullptr);
        backend.EndFrame();
        return image;
    };
    // Pixels in memory, which outlive the context that drew them: slot 0 is for desktop GL and
    // slot 1 for GLES.
    std::shared_ptr<Texture2D> images[2];
    for (const bool gles : {false, true}) {
        std::string error;
        auto gl = GlTestContext::Open(error, gles);
        if (!gl) {
            if (GlTestContext::Required()) {
                FAIL() << "GAME_REQUIRE_GL=1 but no GL context: " << error;
            }
            GTEST_SKIP() << "no GL context, pixel test skipped: " << error;
        }
        // Without the second picture there is nothing to compare, so here the whole test is
        // skipped.
        if (gles && gl->Win().Api() != GlApi::Es30) {
            GTEST_SKIP() << "no GLES 3.0 context on this machine";
        }
        EXPECT_EQ(gl->Backend().Dialect(), gles ? ShaderDialect::GlslEs300 : ShaderDialect::Glsl330);
        images[gles ? 1 : 0] = drawScene(gl->Backend());
        expectNoErrors(gl->Backend());
    }
    int differing = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const Rgba a = images[0]->GetPixel(x, y);
            const Rgba b = images[1]->GetPixel(x, y);
            // About five steps of an 8-bit channel, which allows the two APIs to round and
            // interpolate differently.
            if (std::abs(a.r - b.r) > 0.02f || std::abs(a.g - b.g) > 0.02f || std::abs(a.b - b.b) > 0.02f) {
                ++differing;
            }
        }
    }
    EXPECT_EQ(differing, 0);
    // Two blank pictures would also agree, so this makes sure that something was drawn.
    EXPECT_GT(images[1]->GetPixel(kSize / 2, kSize / 2).r, 0.3f) << "the cube is there on GLES too";
}

TEST(GlRenderBackend, ASceneFrameDrawsItsCamerasAndTheirPassesOnTheDevice) {
    OPEN_GL_OR_LEAVE(gl);
    Scene& scene = gl->GetScene();
    scene.SetScreenSize({kSize, kSize});
    // From here on the scene's own frames go to this backend, and the pixels can be read from it
    // directly.
    scene.Service<SceneRenderer>().SetBackend(gl->SharedBackend());
    Camera& camera = scene.CreateObject("Camera").AddComponent<Camera>();
    camera.GetNode().SetPosition({0, 0, -4});
    camera.ClearColor = kBlue;
    // Sets the scale of the depth the pass reads: the cube's face is at 3.5 / 10 = 0.35 and the
    // empty background at 1.
    camera.FarClip = 10.0f;
    SceneObject& cube = scene.CreateObject("Cube");
    cube.AddComponent<MeshFilter>().Shape = MeshShape::Box;
    auto red = std::make_shared<Material>(Shader::Find("Unlit"));
    // The colour comes from the material here, where the other tests mostly pass it with the draw
    // item.
    red->SetColor("_Color", Rgba::Red());
    cube.AddComponent<MeshRenderer>().SetSharedMaterial(red);
    // A pass that blends what lies far away to green, reading the camera's depth.
    class Fog : public Component, public PostRenderPass {
    public:
        Material Look{Shader::Find("Cunstom/CameraEffect")};
        void OnRenderImage(RenderTexture& source, RenderTexture* destination) override {
            Graphics::Blit(&source, destination, &Look);
        }
    };
    Fog& fog = camera.GetSceneObject().AddComponent<Fog>();
    // The least depth keeps the shader's default. A red cube and a green corner show that this
    // default lies between them.
    fog.Look.SetColor("_BlendColor", Rgba::Green());

    // One call covers the whole frame, camera and pass included; the screen can still be read
    // after it returns.
    scene.Frame(1.0f / 60.0f);
    auto image = gl->Backend().ReadPixels(nullptr);
    EXPECT_EQ(image->GetPixel(kSize / 2, kSize / 2), Rgba::Red());
    EXPECT_EQ(image->GetPixel(1, 1), Rgba::Green());

    // A disabled pass must drop out of the next frame and still leave the camera's picture on the
    // screen, so the corner goes back to the clear colour.
    fog.SetEnabled(false);
    scene.Frame(1.0f / 60.0f);
    image = gl->Backend().ReadPixels(nullptr);
    EXPECT_EQ(image->GetPixel(kSize / 2, kSize / 2), Rgba::Red());
    EXPECT_EQ(image->GetPixel(1, 1), kBlue);
    expectNoErrors(gl->Backend());
}

TEST(GlRenderBackend, DeviceCopiesGoAtTheEndOfTheFrameTheirResourcesGoIn) {
    OPEN_GL_OR_LEAVE(gl);
    RenderBackend& backend = gl->Backend();
    // An empty frame first, so that whatever the backend makes for any frame is already in the
    // starting counts.
    drawFrame(backend, viewFrom({0, 0, -4}), {});
    const DeviceResourceCounts before = backend.LiveResources();

    auto box = Mesh::Box();
    auto texture = std::make_shared<Texture2D>(4, 4);
    auto target =
        std::make_shared<RenderTexture>(RenderTextureDesc{kSize, kSize, RenderTextureFormat::Rgba8, 24});
    Material textured = material("Unlit");
    textured.SetTexture("_MainTex", texture);
    const DrawItem items[] = {{box.get(), &textured, at({0, 0, 0}), Rgba::White()}};
    // Three frames rather than one: the counts must not grow when the same resources are drawn
    // again.
    for (int frame = 0; frame < 3; ++frame) {
        backend.BeginFrame(kSize, kSize);
        RenderView into = viewFrom({0, 0, -4});
        into.Target = target.get();
        backend.Draw(into, items);
        // The first full-screen pass makes the quad it draws with, which the starting counts do
        // not yet include.
        backend.Blit(target.get(), nullptr, nullptr);
        backend.EndFrame();
    }
    const DeviceResourceCounts drawing = backend.LiveResources();
    EXPECT_EQ(drawing.Meshes, before.Meshes + 2) << "the box and the full-screen quad";
    EXPECT_EQ(drawing.Textures, before.Textures + 2) << "the texture and the render target";

    // From here on items holds the address of a mesh that is gone and must not be drawn again.
    box.reset();
    texture.reset();
    target.reset();
    // The material shares ownership of the texture, so resetting the local pointer alone would
    // keep it alive.
    textured.SetTexture("_MainTex", nullptr);
    // The release happens when a frame ends, so one more frame has to pass, even with nothing in
    // it.
    drawFrame(backend, viewFrom({0, 0, -4}), {});
    const DeviceResourceCounts after = backend.LiveResources();
    EXPECT_EQ(after.Meshes, before.Meshes + 1) << "the quad stays for the next pass";
    EXPECT_EQ(after.Textures, before.Textures);
    EXPECT_EQ(after.Programs, drawing.Programs) << "shaders stay while the store holds them";
    expectNoErrors(backend);
}

TEST(GlRenderBackend, MultisamplingSmoothsEdgesOnlyWhenAskedFor) {
    OPEN_GL_OR_LEAVE(gl);
    GlRenderBackend& backend = gl->Backend();
    const auto box = Mesh::Box();
    const Material unlit = material("Unlit");
    // A cube turned about the view axis: its edges cross the pixels at a slant.
    const glm::mat4 turned = glm::rotate(at({0, 0, 0}, 1.5f), glm::radians(30.0f), glm::vec3(0, 0, 1));
    const DrawItem items[] = {{box.get(), &unlit, turned, Rgba::Red()}};
    // Pixels that are neither the cube's red nor the clear blue: the edge's blends.
    auto blended = [&] {
        const auto image = drawFrame(backend, viewFrom({0, 0, -4}), items);
        int n = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const Rgba c = image->GetPixel(x, y);
                // The cube has no blue and the background no red, so only a mix of the two has
                // both.
                if (c.r > 0.1f && c.b > 0.1f) ++n;
            }
        return n;
    };
    EXPECT_EQ(backend.Multisampling(), 0) << "off unless asked for, so pixel tests see hard edges";
    EXPECT_EQ(blended(), 0);
    // This is a copy; a change to it takes effect only when it is handed back through SetBudget.
    DeviceBudget budget = backend.Budget();
    budget.MaxScreenSamples = 0;
    backend.SetBudget(budget);
    // Returns the number of samples in force, which may be lower than asked for. The request
    // itself is kept and counts again once the budget is raised.
    EXPECT_EQ(backend.SetMultisampling(4), 0) << "a budget without multisampling keeps the edges hard";
    EXPECT_EQ(blended(), 0);
    budget.MaxScreenSamples = 8;
    backend.SetBudget(budget);
    // The budget now allows 8, so a zero can only come from the device.
    if (backend.Multisampling() == 0) GTEST_SKIP() << "the device has no multisampling";
    EXPECT_EQ(backend.Multisampling(), 4) << "the 4 asked for apply once the budget allows them";
    EXPECT_GT(blended(), 40) << "the cube's outline, about 4 x 45 pixels long, is smoothed";
    // Going back must restore the hard edges on the same backend, without opening it anew.
    EXPECT_EQ(backend.SetMultisampling(0), 0);
    EXPECT_EQ(blended(), 0);
    expectNoErrors(backend);
}

TEST(GlRenderBackend, TrilinearTexturesAverageFarAwayAndFollowTheirPixelsAfterAnApply) {
    OPEN_GL_OR_LEAVE(gl);
    GlRenderBackend& backend = gl->Backend();
    const auto box = Mesh::Box();
    // Checks one texel wide: seen from afar, only a filter over many texels gives their average.
    auto checks = std::make_shared<Texture2D>(128, 128);
    // Black and white texels alternate in both directions, so any large enough even patch averages
    // to 0.5.
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            checks->SetPixel(x, y, (x + y) % 2 ? Rgba::White() : Rgba::Black());
    checks->Apply();
    Material unlit = material("Unlit");
    unlit.SetTexture("_MainTex", checks);
    const DrawItem items[] = {{box.get(), &unlit, at({0, 0, 0}), Rgba::White()}}; // about 14 pixels across
    // How far the pixels in the middle of the face stray from mid grey.
    auto stray = [&] {
        const auto image = drawFrame(backend, viewFrom({0, 0, -4}), items);
        float most = 0;
        // The 8 by 8 pixels from 28 to 35 lie well inside the face, so neither its edges nor the
        // background get into the measure.
        for (int y = kSize / 2 - 4; y < kSize / 2 + 4; ++y)
            for (int x = kSize / 2 - 4; x < kSize / 2 + 4; ++x)
                most = std::max(most, std::abs(image->GetPixel(x, y).r - 0.5f));
        return most;
    };
    // The filter may change between draws and needs no Apply, unlike the pixels.
    checks->Filter = FilterMode::Bilinear;
    EXPECT_GT(stray(), 0.12f) << "four of the eighty texels under a pixel make it: the checks alias";
    checks->Filter = FilterMode::Trilinear;
    EXPECT_LT(stray(), 0.08f) << "a smaller level of the chain";

    // Painted over, as a splash paints a prop: the far view shows it, the chain was made again.
    checks->Fill(Rgba::Green());
    // Renewing only the full-size level would leave the far view grey, since that is drawn from
    // the smaller ones.
    checks->Apply();
    const auto image = drawFrame(backend, viewFrom({0, 0, -4}), items);
    expectColorNear(image->GetPixel(kSize / 2, kSize / 2), Rgba::Green(), 3.0f / 255.0f);
    expectNoErrors(backend);
}

TEST(GlRenderBackend, AnisotropicFilteringFollowsTheBudgetOnTexturesAlreadyOnTheDevice) {
    OPEN_GL_OR_LEAVE(gl);
    GlRenderBackend& backend = gl->Backend();
    // The budget the backend starts with must be the one judged from its own description of the
    // device.
    const DeviceBudget judged = DeviceBudget::ForRenderer(backend.Description());
    EXPECT_EQ(backend.Budget().Software, judged.Software) << backend.Description();
    EXPECT_EQ(backend.Budget().MaxScreenSamples, judged.MaxScreenSamples);
    // A value of 1 means no anisotropic filtering, so it is the lowest there is.
    EXPECT_GE(backend.Anisotropy(), 1.0f);
    EXPECT_LE(backend.Anisotropy(), judged.MaxAnisotropy);

    // Stripes running away from a camera low over the ground: across them a pixel's footprint is small,
    // along them long, so an anisotropic filter keeps them apart farther away than a trilinear one.
    auto stripes = std::make_shared<Texture2D>(256, 256);
    // Each stripe is two texels wide and the colour depends on x alone, so the stripes run along
    // the length of the ground.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            stripes->SetPixel(x, y, (x / 2) % 2 ? Rgba::White() : Rgba::Black());
    stripes->Filter = FilterMode::Trilinear;
    stripes->Apply();
    Material unlit = material("Unlit");
    unlit.SetTexture("_MainTex", stripes);
    const auto ground = Mesh::Plane(20, 40);
    // The ground is 40 long and centred on z 18, so it runs from -2, right below the camera, to
    // 38.
    const DrawItem items[] = {{ground.get(), &unlit, at({0, 0, 18}), Rgba::White()}};
    RenderView view = viewFrom({0, 0.4f, -2}, {0, 0, 20});
    // The ground ends 40 units away. The usual far plane of 10 would cut off the distant part,
    // where the two filters differ most.
    view.Projection = RenderView::Perspective(60.0f, 1.0f, 0.1f, 40.0f);
    // The stripes are grey, so the red channel stands for all three. Differences up to 0.1 count
    // as equal.
    auto differing = [](const Texture2D& a, const Texture2D& b) {
        int n = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (std::abs(a.GetPixel(x, y).r - b.GetPixel(x, y).r) > 0.1f) ++n;
        return n;
    };
    DeviceBudget budget = backend.Budget();
    budget.MaxAnisotropy = 1;
    backend.SetBudget(budget);
    EXPECT_EQ(backend.Anisotropy(), 1.0f);
    // The picture without anisotropy, against which both later ones are measured.
    const auto plain = drawFrame(backend, view, items);
    budget.MaxAnisotropy = 8;
    backend.SetBudget(budget);
    // The budget allows 8 by now, so a value still at 1 is the device's own limit.
    if (backend.Anisotropy() == 1.0f) GTEST_SKIP() << "the device has no anisotropic filtering";
    const auto sharper = drawFrame(backend, view, items);
    EXPECT_GT(differing(*plain, *sharper), 40) << "the texture drawn before takes the new filter";
    budget.MaxAnisotropy = 1;
    backend.SetBudget(budget);
    // Lowering the budget has to reach the texture as well as raising it did, which brings back
    // the first picture.
    EXPECT_EQ(differing(*plain, *drawFrame(backend, view, items)), 0);
    expectNoErrors(backend);
}

// Encoding and decoding happen in memory, so this runs without a GL context.
TEST(GlRenderBackend, PicturesFromFilesAreTrilinear) {
    auto plain = std::make_shared<Texture2D>(4, 4);
    const auto png = plain->EncodePng();
    // Goes through the same decoder as a picture read from disk; here the name only accompanies
    // the bytes.
    const Texture2D::Decoded decoded = Texture2D::Decode(png, "plain.png");
    ASSERT_TRUE(decoded.Asset) << decoded.Error;
    EXPECT_EQ(decoded.Asset->Filter, FilterMode::Trilinear);
    EXPECT_EQ(plain->Filter, FilterMode::Bilinear) << "textures made in code keep their pixels exact";
}
