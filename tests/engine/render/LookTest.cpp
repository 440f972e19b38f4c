// Pixel tests of the game's look through whole scene frames: soft shadows under actors, the sky behind
// everything and fog that fades into it.

#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture2D.h"
#include "tests/common/ExpectNear.h"
#include "tests/common/GlTestContext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kSize = 64;
const Rgba kGround{0.8f, 0.8f, 0.8f, 1};

float brightness(const Rgba& c) {
    return (c.r + c.g + c.b) / 3.0f;
}

// A scene on the GL device with one camera.
struct Stage {
    // Keeps the context that S() takes its scene from. The caller's pointer is empty after the
    // move, so a test reaches the device through this member.
    std::unique_ptr<GlTestContext> Gl;
    Camera* Eye = nullptr;

    // Gl is set before the body runs, which is why S() already works there. Screen size and
    // backend are in place before any test draws its first frame.
    explicit Stage(std::unique_ptr<GlTestContext> gl) : Gl(std::move(gl)) {
        S().SetScreenSize({kSize, kSize});
        S().Service<SceneRenderer>().SetBackend(Gl->SharedBackend());
        Eye = &S().CreateObject("Camera").AddComponent<Camera>();
        Eye->FarClip = 100.0f;
    }
    Scene& S() { return Gl->GetScene(); }
    // The scale serves as the size in world units and the position is the centre, so the ground at
    // y -0.5 with height 1 has its top at y 0. Each box gets a material of its own, so colouring
    // one leaves the others alone.
    SceneObject& AddBox(const char* name, const Vec3& position, const Vec3& scale, const Rgba& colour) {
        SceneObject& box = S().CreateObject(name);
        box.GetNode().SetPosition(position);
        box.GetNode().SetLocalScale(scale);
        box.AddComponent<MeshFilter>().Shape = MeshShape::Box;
        // Unlit keeps lighting out of the result, so pixels can be compared with the very colour
        // passed in.
        auto look = std::make_shared<Material>(Shader::Find("Unlit"));
        look->SetColor("_Color", colour);
        box.AddComponent<MeshRenderer>().SetSharedMaterial(look);
        return box;
    }
    // Runs one step of the scene and reads back what was drawn. Device errors are added as
    // failures without ending the test, so the image is still returned.
    std::shared_ptr<Texture2D> Frame() {
        S().Frame(1.0f / 60.0f);
        for (const std::string& e : Gl->Backend().TakeErrors()) {
            ADD_FAILURE() << e;
        }
        return Gl->Backend().ReadPixels(nullptr);
    }
};

// Looking straight down at a wide unlit ground, so that ground pixels are exactly its colour; about 8.8
// pixels to a unit of the ground.
struct GroundStage : Stage {
    // The base comes first because it creates Eye. From height 10, a field of view of 40 degrees
    // spans 2 * 10 * tan(20 degrees) = 7.28 units, and 64 / 7.28 gives the 8.8 pixels to a unit.
    explicit GroundStage(std::unique_ptr<GlTestContext> gl) : Stage(std::move(gl)) {
        Eye->GetNode().SetPosition({0, 10, 0});
        // The slight lean along z keeps the view direction from being parallel to the up axis,
        // where the turn about the line of sight would be undefined. Over 10 units it moves the
        // picture by 0.001 units, far less than a pixel.
        Eye->GetNode().SetForward({0, -1, 0.0001f});
        Eye->FieldOfView = 40.0f;
        AddBox("Ground", {0, -0.5f, 0}, {40, 1, 40}, kGround);
    }
    /// How much darker than the bare ground a pixel is.
    static float Darkening(const Texture2D& image, int x, int y) {
        return brightness(kGround) - brightness(image.GetPixel(x, y));
    }
};

} // namespace

TEST(BlobShadow, DarkensTheGroundUnderItsActorMostInTheMiddleAndFadesOutAtItsRadius) {
    struct Case {
        const char* Name;
        Vec3 Euler; // the actor's turn
        Vec3 Scale;
        bool Active;
        bool ReachesFar; // 24 pixels out, past the radius unless the actor is scaled up
    };
    // Radius 2 is about 17.6 pixels.
    const Case cases[] = {
        {"upright", {0, 0, 0}, {1, 1, 1}, true, false},
        {"turned over", {90, 30, 0}, {1, 1, 1}, true, false},
        {"twice the size", {0, 0, 0}, {2, 2, 2}, true, true},
        {"inactive", {0, 0, 0}, {1, 1, 1}, false, false},
    };
    for (const Case& c : cases) {
        OPEN_GL_OR_LEAVE(gl);
        GroundStage stage(std::move(gl));
        SceneObject& actor = stage.S().CreateObject("Actor");
        actor.GetNode().SetEulerAngles(c.Euler);
        actor.GetNode().SetLocalScale(c.Scale);
        actor.AddComponent<BlobShadow>().Radius = 2.0f;
        actor.SetActive(c.Active);
        const auto image = stage.Frame();
        const int m = kSize / 2;
        const float centre = GroundStage::Darkening(*image, m, m);
        if (!c.Active) {
            EXPECT_NEAR(centre, 0.0f, 0.005f) << c.Name;
            continue;
        }
        EXPECT_GT(centre, 0.25f) << c.Name;
        // Round and flat on the ground: the same along x and along z, and never darker than the middle.
        for (const auto& [dx, dy] :
             {std::pair{14, 0}, std::pair{0, 14}, std::pair{-14, 0}, std::pair{0, -14}}) {
            const float within = GroundStage::Darkening(*image, m + dx, m + dy);
            EXPECT_GT(within, 0.02f) << c.Name << " at " << dx << "," << dy;
            EXPECT_LE(within, centre) << c.Name << " at " << dx << "," << dy;
        }
        for (const auto& [dx, dy] : {std::pair{24, 0}, std::pair{0, -24}}) {
            const float far = GroundStage::Darkening(*image, m + dx, m + dy);
            if (c.ReachesFar) {
                EXPECT_GT(far, 0.05f) << c.Name << " at " << dx << "," << dy;
            } else {
                EXPECT_LT(far, 0.005f) << c.Name << " at " << dx << "," << dy;
            }
        }
    }
}

TEST(BlobShadow, TheShadowsOfACrowdAreOneDraw) {
    OPEN_GL_OR_LEAVE(gl);
    GroundStage stage(std::move(gl));
    for (int i = 0; i < 12; ++i) {
        SceneObject& actor = stage.S().CreateObject("Actor" + std::to_string(i));
        // The integer division gives the row: actor 6 is in column 2 and row 1, so it stands at x
        // 0.5 and z 0.
        actor.GetNode().SetPosition({static_cast<float>(i % 4) - 1.5f, 0, static_cast<float>(i / 4) - 1.0f});
        actor.AddComponent<BlobShadow>().Radius = 0.4f;
    }
    const auto image = stage.Frame();
    // Four pixels are about 0.45 units, close to the middle of a shadow in the centre row. The
    // counts below alone would not show that anything became visible.
    EXPECT_GT(GroundStage::Darkening(*image, kSize / 2 + 4, kSize / 2), 0.1f);
    const RenderStats stats = stage.Gl->Backend().Stats();
    EXPECT_EQ(stats.DrawCalls, 2) << "the ground, then every shadow";
    EXPECT_EQ(stats.Instances, 13);
}

TEST(Camera, ASkyClearFillsTheBackgroundWithItsGradientBehindTheScene) {
    struct Case {
        const char* Name;
        bool OwnMaterial;
    };
    for (const Case& c : {Case{"the Sky shader's own colours", false}, Case{"a sky material", true}}) {
        OPEN_GL_OR_LEAVE(gl);
        Stage stage(std::move(gl));
        stage.Eye->GetNode().SetPosition({0, 0, -5});
        stage.Eye->ClearFlags = CameraClear::Sky;
        // Unlike the blue and yellow set for the second case, so a plain clear could not pass
        // there.
        stage.Eye->ClearColor = Rgba::Black();
        // With no sky material set, the camera has to use the shader's property defaults, so the
        // expected colours are read from there.
        Rgba bottom = Shader::Find("Sky")->FindProperty("_BottomColor")->DefaultColor;
        Rgba top = Shader::Find("Sky")->FindProperty("_TopColor")->DefaultColor;
        if (c.OwnMaterial) {
            bottom = {0, 0, 1, 1};
            top = {1, 1, 0, 1};
            stage.Eye->SkyMaterial = std::make_shared<Material>(Shader::Find("Sky"));
            stage.Eye->SkyMaterial->SetColor("_BottomColor", bottom);
            stage.Eye->SkyMaterial->SetColor("_TopColor", top);
        }
        stage.AddBox("Cube", {0, 0, 0}, {1, 1, 1}, Rgba::Red());
        const auto image = stage.Frame();
        ExpectRgbNear(image->GetPixel(kSize / 2, kSize / 2), Rgba::Red(), 0.01f, c.Name);
        // Row 0 is the bottom of the image. Its pixel centres are 0.5 / 64 = 0.008 of the way up
        // the gradient, which the tolerance covers. The columns near the edges stay clear of the
        // cube.
        ExpectRgbNear(image->GetPixel(2, 0), bottom, 0.02f, c.Name);
        ExpectRgbNear(image->GetPixel(kSize - 3, kSize - 1), top, 0.02f, c.Name);
        const Rgba middle = image->GetPixel(2, kSize / 2);
        ExpectRgbNear(middle, Rgba::Lerp(bottom, top, 0.5f), 0.03f, c.Name);
    }
}

// The near box's front face is at z 3.5, before FogStart 6, and the far one's is at 29.5, well
// past FogEnd 12, so one must keep its red and the other lose it entirely. A FogEnd of 0 turns fog
// off although FogStart stays at 6.
TEST(Camera, FogFadesFarSurfacesIntoWhatLiesBehindThemAndLeavesNearOnes) {
    struct Case {
        const char* Name;
        CameraClear Clear;
        float FogEnd;
        bool FarFaded;
    };
    const Case cases[] = {
        {"into the sky", CameraClear::Sky, 12.0f, true},
        {"into the clear colour", CameraClear::SolidColor, 12.0f, true},
        {"no fog", CameraClear::Sky, 0.0f, false},
    };
    for (const Case& c : cases) {
        OPEN_GL_OR_LEAVE(gl);
        Stage stage(std::move(gl));
        stage.Eye->ClearFlags = c.Clear;
        stage.Eye->ClearColor = {0.2f, 0.9f, 0.3f, 1};
        stage.Eye->SkyMaterial = std::make_shared<Material>(Shader::Find("Sky"));
        // From black to white over 64 rows the sky changes by about 0.016 a row, so a box that
        // faded into the colour of a place a few rows away would miss the 0.02 tolerance below.
        stage.Eye->SkyMaterial->SetColor("_BottomColor", Rgba::Black());
        stage.Eye->SkyMaterial->SetColor("_TopColor", Rgba::White());
        stage.Eye->FogStart = 6.0f;
        stage.Eye->FogEnd = c.FogEnd;
        stage.AddBox("Near", {-1.0f, -0.5f, 4}, {1, 1, 1}, Rgba::Red());
        stage.AddBox("Far", {6.0f, 3.0f, 30}, {4, 4, 1}, Rgba::Red());
        const auto image = stage.Frame();
        const Vec3 near = stage.Eye->WorldToScreenPoint({-1.0f, -0.5f, 3.5f});
        const Vec3 far = stage.Eye->WorldToScreenPoint({6.0f, 3.0f, 29.5f});
        const int farX = static_cast<int>(far.x);
        const int farY = static_cast<int>(far.y);
        ExpectRgbNear(image->GetPixel(static_cast<int>(near.x), static_cast<int>(near.y)), Rgba::Red(), 0.01f,
                      c.Name);
        // Beside the far box on the same row lies what is behind it.
        const Rgba behind = image->GetPixel(2, farY);
        if (c.FarFaded) {
            ExpectRgbNear(image->GetPixel(farX, farY), behind, 0.02f, c.Name);
        } else {
            ExpectRgbNear(image->GetPixel(farX, farY), Rgba::Red(), 0.01f, c.Name);
        }
    }
}
