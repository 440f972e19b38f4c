// Loading render assets through the resource store: textures, sprites, render textures, shaders,
// materials, and templates that use them.

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "tests/common/RecordingBackend.h"
#include "tests/common/TempAssets.h"

#include <gtest/gtest.h>

namespace {

// The single red pixel sits off centre at (1, 0), so an image flipped in either direction would
// put it elsewhere and fail the tests that read it.
std::vector<std::uint8_t> dotPng() {
    Texture2D texture(2, 2);
    texture.Fill(Rgba::White());
    texture.SetPixel(1, 0, Rgba::Red());
    return texture.EncodePng();
}

struct Expected {
    const char* Text;
    // Counted from 1; 0 stands for a problem that has no line, such as a missing setting or a file
    // that can't be found.
    int Line;
    // Only a part of the message, looked for anywhere in it.
    const char* Reason;
};

// Loads `text` as `file` and expects one problem naming that file, at that line, for that reason.
template <class T>
void expectProblem(const TempAssets& assets, Scene& scene, const std::string& file, const Expected& e) {
    // The cases of a test write to the same file one after another. The store is cleared after
    // each write, so that the load reads the new text and not an asset kept from before.
    assets.Write(file, e.Text);
    ResourceStore& store = scene.Service<ResourceStore>();
    store.Clear();
    // Assets are asked for without their extension: "Materials/Bad.mat" becomes "Materials/Bad".
    // The problem must still name the full file.
    const std::string path = file.substr(0, file.rfind('.'));
    const LoadResult<T> loaded = store.TryLoad<T>(path);
    EXPECT_FALSE(loaded.Asset) << e.Text;
    // Has to stop the helper here, because front() on an empty list is undefined. Later problems
    // in the list are not looked at.
    ASSERT_FALSE(loaded.Problems.empty()) << e.Text;
    const AssetProblem& p = loaded.Problems.front();
    EXPECT_EQ(p.File, file) << e.Text;
    EXPECT_EQ(p.Line, e.Line) << e.Text << " -> " << p.ToString();
    EXPECT_NE(p.Reason.find(e.Reason), std::string::npos) << e.Text << " -> " << p.ToString();
}

} // namespace

TEST(RenderAssets, MaterialFilesBringTheirShaderValuesAndSharedTextures) {
    Scene scene;
    TempAssets assets;
    assets.Use(scene);
    assets.Write("Textures/Dot.png", dotPng());
    assets.Write("Materials/Crate.mat",
                 "// a crate\nshader Lit\ncolor _Color 1 0.5 0 1\ntexture _MainTex Textures/Dot\n");
    ResourceStore& store = scene.Service<ResourceStore>();

    const auto material = store.Load<Material>("Materials/Crate");
    ASSERT_EQ(material->GetShader(), Shader::Find("Lit"));
    EXPECT_EQ(material->GetColor("_Color"), (Rgba{1, 0.5f, 0, 1}));
    // A material holds its textures by their base type, so reading a pixel needs the cast; it
    // gives null if the file became another kind of texture.
    const auto texture = std::dynamic_pointer_cast<Texture2D>(material->GetTexture("_MainTex"));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetPixel(1, 0), Rgba::Red());
    // One image file, one texture: painting it shows wherever it is used.
    EXPECT_EQ(texture, store.Load<Texture2D>("Textures/Dot"));
    // The sprite is made from the same image file without a file of its own, and its size is that
    // of the image in pixels.
    EXPECT_EQ(store.Load<Sprite>("Textures/Dot")->Texture, texture);
    EXPECT_EQ(store.Load<Sprite>("Textures/Dot")->RectSize, Vec2(2, 2));
}

TEST(RenderAssets, BadMaterialFilesNameTheFileLineAndReason) {
    Scene scene;
    TempAssets assets;
    assets.Use(scene);
    const Expected cases[] = {
        {"color _Color 1 1 1 1\n", 0, "no shader line"},
        {"shader Lit\n\nshine _Color 1\n", 3, "unknown setting 'shine'"},
        {"shader Lit\ncolor _Colour 1 1 1 1\n", 2, "shader 'Lit' has no property '_Colour'"},
        {"shader Lit\nfloat _Color 1\n", 2, "'_Color' wants a value of another kind"},
        {"shader Lit\ncolor _Color 1 1 1\n", 2, "'_Color' wants a colour of four numbers"},
        {"shader Lit\ntexture _MainTex Textures/Missing\n", 0, "Textures/Missing"},
        {"shader Nope\n", 0, "Shaders/Nope"},
    };
    for (const Expected& e : cases) {
        expectProblem<Material>(assets, scene, "Materials/Bad.mat", e);
    }
}

TEST(RenderAssets, RenderTextureFilesSetSizeDepthAndFilter) {
    Scene scene;
    TempAssets assets;
    assets.Use(scene);
    assets.Write("RenderTextures/Mirror.rendertexture", "width 320\nheight 200\ndepth 0\nfilter point\n");
    const auto target = scene.Service<ResourceStore>().Load<RenderTexture>("RenderTextures/Mirror");
    // The file names no format, so Rgba8 is the default. Depth 0 is a valid choice and means no
    // depth buffer, unlike a width of 0, which is refused below.
    EXPECT_EQ(target->Desc(), (RenderTextureDesc{320, 200, RenderTextureFormat::Rgba8, 0}));
    EXPECT_EQ(target->Filter, FilterMode::Point);
    // A field typed as any texture gets the same object.
    EXPECT_EQ(scene.Service<ResourceStore>().Load<Texture>("RenderTextures/Mirror"), target);

    const Expected cases[] = {
        {"width 0\n", 1, "width must be a whole number of pixels"},
        {"height 12.5\n", 1, "height must be a whole number"},
        {"width 8\ndepth 32\n", 2, "depth must be 0, 16 or 24"},
        {"size 8\n", 1, "unknown setting 'size'"},
    };
    for (const Expected& e : cases) {
        expectProblem<RenderTexture>(assets, scene, "RenderTextures/Bad.rendertexture", e);
    }
}

TEST(RenderAssets, BrokenShaderAndImageFilesAreProblemsOfTheirFile) {
    Scene scene;
    TempAssets assets;
    assets.Use(scene);
    expectProblem<Shader>(assets, scene, "Shaders/Broken.glsl",
                          {"@cull back\n@shading flat\n", 2, "unknown directive"});
    expectProblem<Texture2D>(assets, scene, "Textures/Broken.png",
                             {"not an image", 0, "not a readable PNG or JPEG"});
    // Starts only now, so that the one expected error comes from Find. Unlike TryLoad, Find
    // returns no list of problems: the caller gets null, and the file and line are found in the
    // log.
    LogCapture log;
    EXPECT_FALSE(Shader::Find("Broken"));
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Texts(LogLevel::Error)[0].find("Shaders/Broken.glsl:2"), std::string::npos)
        << log.Texts(LogLevel::Error)[0];
}

TEST(RenderAssets, ATemplateMakesADrawableObjectAndACameraWithItsTarget) {
    Scene scene;
    TempAssets assets;
    assets.Use(scene);
    assets.Write("Materials/Red.mat", "shader Unlit\ncolor _Color 1 0 0 1\n");
    assets.Write("RenderTextures/Preview.rendertexture", "width 64\nheight 64\n");
    assets.Write("Prefabs/Crate.json", R"({
  "name": "Crate",
  "position": [0, 0, 5],
  "components": [
    {"type": "MeshFilter", "fields": {"Shape": "Box"}},
    {"type": "MeshRenderer", "fields": {"Materials": ["Materials/Red"]}}
  ],
  "children": [{"name": "Eye", "position": [0, 0, -10], "components": [
    {"type": "Camera", "fields": {"ClearFlags": "DepthOnly", "FieldOfView": 40, "TargetTexture": "RenderTextures/Preview"}}
  ]}]
})");
    // Shared with the renderer, so the test can look at the recorded draws after the frame.
    auto device = std::make_shared<RecordingBackend>();
    scene.Service<SceneRenderer>().SetBackend(device);
    const auto crate = scene.Service<ResourceStore>().Load<ObjectTemplate>("Prefabs/Crate");
    // Instantiate turns the names in the file into values: "Box" into a shape, "DepthOnly" into a
    // clear flag, and the asset paths into the loaded material and render texture. The child's
    // position is relative to its parent, so the camera ends up at z 5 - 10 = -5, looking at the
    // crate.
    SceneObject& made = crate->Instantiate(scene);
    scene.Frame(1.0f / 60.0f);

    ASSERT_EQ(device->Draws.size(), 1u);
    const auto& draw = device->Draws.front();
    EXPECT_EQ(draw.View.Clear, ClearMode::DepthOnly);
    // The store returns the same object for the same path, so comparing pointers shows that the
    // camera uses the loaded asset and not a copy. The material is compared in the same way below.
    EXPECT_EQ(draw.View.Target,
              scene.Service<ResourceStore>().Load<RenderTexture>("RenderTextures/Preview").get());
    ASSERT_EQ(draw.Items.size(), 1u);
    EXPECT_EQ(draw.Items[0].Geometry, MeshFilter::BuiltinMesh(MeshShape::Box).get());
    EXPECT_EQ(draw.Items[0].Color, Rgba::Red());
    EXPECT_EQ(made.GetComponent<MeshRenderer>()->GetSharedMaterial(),
              scene.Service<ResourceStore>().Load<Material>("Materials/Red"));
    const Camera* camera = made.GetNode().Find("Eye")->GetComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    // The point lies straight ahead of the camera and so falls in the middle of its picture. That
    // is 32 only if the width is taken from the 64 pixel target and not from the screen.
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 0, 5}).x, 32.0f, 1e-3f);
}
