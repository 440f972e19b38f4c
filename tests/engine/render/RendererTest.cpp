/*
 * Checks when a renderer shares a material and when it holds a copy of its own. Tests hand in
 * shared materials, read them back through GetMaterial or GetMaterials, and compare pointers to
 * see whether a copy was made. The order of calls matters: the first read replaces the shared
 * material in the slot, so GetSharedMaterial gives a different result before and after it.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

namespace {

// Makes a new instance on each call, so two results differ as pointers although both are red.
std::shared_ptr<Material> sharedMaterial() {
    auto material = std::make_shared<Material>(Shader::Find("Lit"));
    material->SetColor("_Color", Rgba::Red());
    return material;
}

} // namespace

TEST(Renderer, ReadingTheMaterialMakesAnOwnCopyOnceAndLeavesTheSharedOneAlone) {
    Scene scene;
    const auto shared = sharedMaterial();
    MeshRenderer& a = scene.CreateObject("A").AddComponent<MeshRenderer>();
    MeshRenderer& b = scene.CreateObject("B").AddComponent<MeshRenderer>();
    a.SetSharedMaterial(shared);
    b.SetSharedMaterial(shared);
    EXPECT_FALSE(a.OwnsMaterial(0));

    const auto own = a.GetMaterial();
    ASSERT_TRUE(own);
    EXPECT_NE(own, shared);
    EXPECT_EQ(a.GetMaterial(), own) << "the copy is made once";
    EXPECT_EQ(a.GetSharedMaterial(), own) << "from now on the renderer draws with its own";
    EXPECT_TRUE(a.OwnsMaterial(0));
    // Painting the copy green must leave the shared material red, or the other renderer would
    // change colour too.
    own->SetColor("_Color", Rgba::Green());
    EXPECT_EQ(shared->GetColor("_Color"), Rgba::Red());
    EXPECT_EQ(b.GetSharedMaterial(), shared);
    EXPECT_EQ(own->GetShader(), shared->GetShader());
}

TEST(Renderer, MaterialsSetAsOwnAreNotCopiedAgain) {
    Scene scene;
    MeshRenderer& r = scene.CreateObject("R").AddComponent<MeshRenderer>();
    const auto mine = sharedMaterial();
    r.SetMaterial(mine);
    EXPECT_EQ(r.GetMaterial(), mine);

    const auto first = sharedMaterial();
    const auto second = sharedMaterial();
    // Setting shared materials ends the ownership that SetMaterial gave, so the next read has to
    // copy both filled slots.
    r.SetSharedMaterials({first, second, nullptr});
    const auto& own = r.GetMaterials();
    ASSERT_EQ(own.size(), 3u);
    EXPECT_NE(own[0], first);
    EXPECT_NE(own[1], second);
    EXPECT_EQ(own[2], nullptr) << "an empty slot stays empty";
    const auto again = r.GetMaterials();
    EXPECT_EQ(again[0], own[0]);
    EXPECT_EQ(r.GetMaterial(), own[0]);
}

TEST(Renderer, AnInstantiatedCopyGetsItsOwnMaterialApartFromTheOriginals) {
    // Painting one copy of a template must not show on the other.
    Scene scene;
    SceneObject& original = scene.CreateObject("Original");
    MeshRenderer& first = original.AddComponent<MeshRenderer>();
    first.SetSharedMaterial(sharedMaterial());
    const auto firstOwn = first.GetMaterial();

    SceneObject& copy = scene.Instantiate(original);
    MeshRenderer* second = copy.GetComponent<MeshRenderer>();
    ASSERT_NE(second, nullptr);
    // The copy starts out sharing the material the original owns; the ownership itself is not
    // carried over, so its first GetMaterial makes another copy.
    EXPECT_EQ(second->GetSharedMaterial(), firstOwn);
    EXPECT_FALSE(second->OwnsMaterial(0));
    EXPECT_NE(second->GetMaterial(), firstOwn);
    EXPECT_EQ(first.GetMaterial(), firstOwn);
}
