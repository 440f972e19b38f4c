/*
 * Checks that a ShaderSet changes the shader on its own object's materials without touching the
 * materials other renderers share. The fixture gives two renderers the same pair of materials and
 * leaves one object inactive; a test adds the ShaderSet, fills in its path and activates the
 * object, which makes the change happen. The cases cover a known shader, no path, an unknown name
 * and an object without a renderer.
 */
#include "render/ShaderSet.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

namespace {

// Members are initialised in the order they are declared, so Run has to stay ahead of the two
// objects made in its scene. Body and Head differ in both shader and colour, which lets a test
// tell a swapped or merged slot from a correct one.
struct TwoSharers {
    SceneRunner Run;
    std::shared_ptr<Material> Body = make("Lit", Rgba::Red());
    std::shared_ptr<Material> Head = make("Unlit", Rgba::Green());
    SceneObject& Changed = Run.scene().CreateObject("Changed");
    MeshRenderer& Other = Run.scene().CreateObject("Other").AddComponent<MeshRenderer>();

    TwoSharers() {
        Changed.SetActive(false); // set up fully before creation, as a template would
        Changed.AddComponent<MeshRenderer>().SetSharedMaterials({Body, Head});
        Other.SetSharedMaterials({Body, Head});
    }
    static std::shared_ptr<Material> make(const char* shader, Rgba colour) {
        auto m = std::make_shared<Material>(Shader::Find(shader));
        m->SetColor("_Color", colour);
        return m;
    }
    MeshRenderer& Renderer() { return *Changed.GetComponent<MeshRenderer>(); }
    // Reads through the renderer at each call, so it reports the materials in place after the
    // ShaderSet has run and not the ones assigned at set-up.
    std::string ShaderOf(std::size_t i) { return Renderer().GetSharedMaterials()[i]->GetShader()->Name(); }
};

TEST(ShaderSet, PutsTheNamedShaderOnTheRenderersOwnMaterialsOnly) {
    TwoSharers s;
    s.Changed.AddComponent<ShaderSet>().ShaderPath = "UI/ImageGreyShader";
    // The path has to be set before this call, since activation is when the component reads it.
    s.Changed.SetActive(true);

    const auto& own = s.Renderer().GetSharedMaterials();
    ASSERT_EQ(own.size(), 2u);
    // Both slots now hold copies owned by the renderer, which is why Body and Head can keep Lit
    // and Unlit further down.
    EXPECT_TRUE(s.Renderer().OwnsMaterial(0));
    EXPECT_TRUE(s.Renderer().OwnsMaterial(1));
    EXPECT_EQ(s.ShaderOf(0), "UI/ImageGreyShader");
    EXPECT_EQ(s.ShaderOf(1), "UI/ImageGreyShader");
    EXPECT_EQ(own[1]->GetColor("_Color"), Rgba::Green()) << "other values stay";
    EXPECT_EQ(s.Body->GetShader()->Name(), "Lit");
    EXPECT_EQ(s.Head->GetShader()->Name(), "Unlit");
    EXPECT_EQ(s.Other.GetSharedMaterials()[0], s.Body);
}

TEST(ShaderSet, AnEmptyPathLeavesTheMaterialsAsTheyDraw) {
    TwoSharers s;
    s.Changed.AddComponent<ShaderSet>();
    s.Changed.SetActive(true);
    EXPECT_EQ(s.ShaderOf(0), "Lit");
    EXPECT_EQ(s.ShaderOf(1), "Unlit");
    EXPECT_EQ(s.Renderer().GetSharedMaterials()[0]->GetColor("_Color"), Rgba::Red());
}

TEST(ShaderSet, AnUnknownShaderIsReportedAndTheMaterialsKeepTheirs) {
    TwoSharers s;
    // The capture has to exist before the object is activated, because the message is logged
    // during that step.
    LogCapture log;
    s.Changed.AddComponent<ShaderSet>().ShaderPath = "Nope/Missing";
    s.Changed.SetActive(true);
    EXPECT_EQ(s.ShaderOf(0), "Lit");
    EXPECT_EQ(s.ShaderOf(1), "Unlit");
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(
        log.Lines().back().Text,
        "ShaderSet on \"Changed\": ShaderPath \"Nope/Missing\" names no shader; the materials keep theirs");
}

TEST(ShaderSet, WithoutARendererNothingHappens) {
    SceneRunner run;
    LogCapture log;
    SceneObject& bare = run.scene().CreateObject("Bare");
    bare.AddComponent<ShaderSet>().ShaderPath = "Lit";
    run.Frames(1);
    // A missing renderer is not reported, and none is added: the ShaderSet stays the only
    // component.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(bare.Components().size(), 1u);
}

} // namespace
