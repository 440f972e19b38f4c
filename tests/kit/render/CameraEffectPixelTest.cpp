/*
 * Draws two red cubes at different distances under a plain sky and reads back one pixel of each,
 * to show which depths the camera effect recolours. The cases differ in threshold, blend texture,
 * tint and whether the effect is on, and each one renders a single frame in a scene of its own.
 * The fields are set while the camera's object is inactive, because the effect takes them over
 * when it is first enabled.
 */
#include "render/CameraEffect.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "tests/common/ExpectNear.h"
#include "tests/common/GlTestContext.h"

#include <gtest/gtest.h>

namespace {

constexpr int kSize = 100;
const Rgba kSky{0.2f, 0.4f, 0.8f, 1};
const Rgba kMagenta{1, 0, 1, 1};

// The tolerance is three steps of an 8-bit channel, about 0.012, which leaves room for rounding in
// the target and the blend.
void expectNear(const Rgba& actual, const Rgba& expected, const std::string& where) {
    ExpectRgbNear(actual, expected, 3.0f / 255.0f, where);
}

TEST(CameraEffect, PixelsBeyondTheLeastDepthBlendTowardsTheTintedTextureAndNearOnesStay) {
    const auto yellow = std::make_shared<Texture2D>(2, 2);
    yellow->Fill({1, 1, 0, 1});
    yellow->Apply();
    // Blend may be null, and then the tint alone is what pixels turn towards: with an alpha of 1
    // they become plain magenta. At a threshold of 0.8, for instance, the far cube at 0.7 stays
    // red and only the sky changes.
    struct Case {
        const char* Name;
        bool Enabled;
        float LeastDepth; // the near cube is at 0.175 of the far plane, the far one at 0.7, the sky at 1
        std::shared_ptr<Texture> Blend;
        Rgba BlendColor;
        // In the half-way case yellow is mixed in at 0.5. Red (1, 0, 0) becomes (1, 0.5, 0), and
        // the sky (0.2, 0.4, 0.8) becomes (0.6, 0.7, 0.4).
        Rgba Near, Far, Sky;
    } cases[] = {
        {"low threshold", true, 0.3f, nullptr, kMagenta, Rgba::Red(), kMagenta, kMagenta},
        {"threshold past the far cube", true, 0.8f, nullptr, kMagenta, Rgba::Red(), Rgba::Red(), kMagenta},
        {"half way to a tinted texture",
         true,
         0.3f,
         yellow,
         {1, 1, 1, 0.5f},
         Rgba::Red(),
         {1, 0.5f, 0, 1},
         {0.6f, 0.7f, 0.4f, 1}},
        {"disabled", false, 0.3f, nullptr, kMagenta, Rgba::Red(), Rgba::Red(), kSky},
    };
    for (const Case& c : cases) {
        // Opened inside the loop, so no case inherits a material from the one before.
        OPEN_GL_OR_LEAVE(gl);
        Scene& scene = gl->GetScene();
        scene.SetScreenSize({kSize, kSize});
        scene.Service<SceneRenderer>().SetBackend(gl->SharedBackend());
        SceneObject& eye = scene.CreateObject("Eye");
        Camera& camera = eye.AddComponent<Camera>();
        camera.ClearColor = kSky;
        camera.FarClip = 10;
        eye.SetActive(false); // the effect reads its fields when it is first enabled
        CameraEffect& effect = eye.AddComponent<CameraEffect>();
        effect.LeastDepth = c.LeastDepth;
        effect.BlendTex = c.Blend;
        effect.BlendColor = c.BlendColor;
        eye.SetActive(true);
        // Comes after the activation, so in the disabled case the effect has been set up once and
        // is then switched off.
        effect.SetEnabled(c.Enabled);

        auto red = std::make_shared<Material>(Shader::Find("Unlit"));
        red->SetColor("_Color", Rgba::Red());
        // Depth is that of the front face over the far plane of 10. The near cube is 0.5 wide at z
        // 2, so its face is at 1.75, or 0.175; the far one is 2 wide at z 8, so 7, or 0.7.
        for (const auto& [position, size] :
             {std::pair{Vec3(-0.5f, 0, 2), 0.5f}, std::pair{Vec3(2, 0, 8), 2.0f}}) {
            SceneObject& cube = scene.CreateObject("Cube");
            cube.GetNode().SetPosition(position);
            cube.GetNode().SetLocalScale(Vec3(size, size, size));
            cube.AddComponent<MeshFilter>().Shape = MeshShape::Box;
            cube.AddComponent<MeshRenderer>().SetSharedMaterial(red);
        }

        scene.Frame(1.0f / 60.0f);
        // Errors from the backend are recorded without stopping, so the pixels are still compared.
        for (const std::string& e : gl->Backend().TakeErrors())
            ADD_FAILURE() << e;
        const auto pixels = gl->Backend().ReadPixels(nullptr);
        ASSERT_TRUE(pixels);
        // The near cube lies to the left of the middle and the far one to the right, both at half
        // height; the corner pixel misses both and shows sky.
        expectNear(pixels->GetPixel(28, 50), c.Near, std::string(c.Name) + ": near cube");
        expectNear(pixels->GetPixel(72, 50), c.Far, std::string(c.Name) + ": far cube");
        expectNear(pixels->GetPixel(5, 95), c.Sky, std::string(c.Name) + ": sky");
    }
}

} // namespace
