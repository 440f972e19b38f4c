// The rendering utilities as level and window designers place them: fields written in a template, two
// instances of it made.

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "render/AutoNewRenderTexture.h"
#include "render/CameraEffect.h"
#include "render/RenderSorting.h"
#include "render/ShaderPack.h"
#include "render/ShaderRevert.h"
#include "render/ShaderSet.h"
#include "render/SortingOrder.h"
#include "render/TexturePack.h"
#include "tests/common/SceneRunner.h"
#include "tests/common/TempAssets.h"

#include <gtest/gtest.h>

namespace {

// Assets are named by path without an extension, so Materials/Red stands for the Red.mat the test
// writes. Components are linked by node name and type, so RImg reaches the RawImage on the child
// Shown. The test looks up Shown and Body by these names, and its expected numbers repeat the
// values here, so both have to change together.
constexpr const char* kPreview = R"({
  "name": "Preview",
  "components": [
    {"type": "Camera", "fields": {"TargetTexture": "RenderTextures/Preview", "IsMain": false}},
    {"type": "CameraEffect", "fields": {"LeastDepth": 0.25, "BlendColor": [1, 0, 0, 1], "BlendTex": "Textures/Dots"}},
    {"type": "AutoNewRenderTexture", "fields": {"Cam": {"node": "", "component": "Camera"},
                                                "RImg": {"node": "Shown", "component": "RawImage"}}},
    {"type": "ShaderPack", "fields": {"ShaderList": ["Shaders/Lit", "Shaders/UI/ImageGreyShader"]}},
    {"type": "TexturePack", "fields": {"SpList": ["Textures/Dots"]}},
    {"type": "ShaderRevert"},
    {"type": "SortingOrder"}
  ],
  "children": [
    {"name": "Shown", "rect": {"sizeDelta": [64, 64]},
     "components": [{"type": "RawImage"}, {"type": "RenderSorting", "fields": {"Depth": 5}}]},
    {"name": "Body", "components": [
      {"type": "MeshFilter", "fields": {"Shape": "Box"}},
      {"type": "MeshRenderer", "fields": {"Materials": ["Materials/Red"]}},
      {"type": "ShaderSet", "fields": {"ShaderPath": "Unlit"}}
    ]}
  ]
})";

// Both instances come from one template and pass through the same loop, so a target, material or
// link that one of them shared with the other or wrote back into an asset would show up.
TEST(KitTemplate, TwoInstancesOfAPreviewGetTheirOwnTargetsAndEffectsFromTheDesignersValues) {
    SceneRunner run;
    Scene& scene = run.scene();
    TempAssets assets;
    assets.Use(scene);
    assets.Write("RenderTextures/Preview.rendertexture", "width 96\nheight 48\ndepth 16\n");
    assets.Write("Materials/Red.mat", "shader Lit\ncolor _Color 1 0 0 1\n");
    Texture2D dots(2, 2);
    dots.Fill(Rgba::White());
    assets.Write("Textures/Dots.png", dots.EncodePng());
    assets.Write("Prefabs/Preview.json", kPreview);
    ResourceStore& store = scene.Service<ResourceStore>();
    // The render texture, material and image that the template names are already written, so its
    // paths can be resolved from here on.
    const auto preview = store.Load<ObjectTemplate>("Prefabs/Preview");
    SceneObject* made[] = {&preview->Instantiate(scene), &preview->Instantiate(scene)};
    run.Frames(1);

    const auto shared = store.Load<RenderTexture>("RenderTextures/Preview");
    const auto red = store.Load<Material>("Materials/Red");
    // Raw pointers are enough for the comparison after the loop, because each camera still holds
    // its texture then.
    const RenderTexture* targets[2] = {};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        SceneObject& o = *made[i];
        const Camera& camera = *o.GetComponent<Camera>();
        ASSERT_NE(camera.TargetTexture, nullptr);
        // The instance renders into a texture of its own that copies only the description of the
        // asset, here 96 x 48 with depth 16.
        EXPECT_NE(camera.TargetTexture, shared);
        EXPECT_EQ(camera.TargetTexture->Desc(), shared->Desc());
        targets[i] = camera.TargetTexture.get();
        RawImage& shown = *o.GetNode().Find("Shown")->GetComponent<RawImage>();
        // The RawImage has to show the very texture its own camera draws into, which proves the
        // link was resolved inside this instance.
        EXPECT_EQ(shown.GetTexture(), camera.TargetTexture);

        const auto& effect = o.GetComponent<CameraEffect>()->EffectMaterial();
        ASSERT_NE(effect, nullptr);
        EXPECT_FLOAT_EQ(effect->GetFloat("_LeastDepth"), 0.25f);
        EXPECT_EQ(effect->GetColor("_BlendColor"), Rgba::Red());
        // Pointer equality holds because the store hands out one object for a path, so the effect
        // refers to the loaded texture and not to a copy.
        EXPECT_EQ(effect->GetTexture("_BlendTex"), store.Load<Texture>("Textures/Dots"));
        EXPECT_EQ(camera.DepthTextureMode, Camera::DepthTexture);

        const auto& shaders = o.GetComponent<ShaderPack>()->ShaderList;
        ASSERT_EQ(shaders.size(), 2u);
        // The shader's name lacks the Shaders/ folder that its path in the template starts with.
        EXPECT_EQ(shaders[1]->Name(), "UI/ImageGreyShader");
        ASSERT_EQ(o.GetComponent<TexturePack>()->SpList.size(), 1u);
        // The sprite takes its size from the 2 x 2 image encoded above.
        EXPECT_EQ(o.GetComponent<TexturePack>()->SpList[0]->RectSize, Vec2(2, 2));
        EXPECT_NE(o.GetComponent<ShaderRevert>(), nullptr);
        EXPECT_NE(o.GetComponent<SortingOrder>(), nullptr);

        MeshRenderer& body = *o.GetNode().Find("Body")->GetComponent<MeshRenderer>();
        // ShaderSet has replaced Lit with Unlit, while the red colour from the material file is
        // kept.
        EXPECT_EQ(body.GetSharedMaterial()->GetShader()->Name(), "Unlit");
        EXPECT_EQ(body.GetSharedMaterial()->GetColor("_Color"), Rgba::Red());

        RenderSorting& sorting = *o.GetNode().Find("Shown")->GetComponent<RenderSorting>();
        sorting.SetDepth(10);
        // The template gives Shown no Canvas, so this one was added at run time. Its order is the
        // Depth of 5 from the template plus the base of 10.
        EXPECT_EQ(sorting.GetSceneObject().GetComponent<Canvas>()->SortingOrder(), 15);
    }
    EXPECT_NE(targets[0], targets[1]);
    EXPECT_EQ(red->GetShader()->Name(), "Lit") << "the shared material keeps its shader";
}

} // namespace
