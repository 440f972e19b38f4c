/*
 * Checks that objects drawing with one shared material each end up with a private material and a
 * private, writable copy of its texture. Two renderers get the same material and a MatInit, one
 * frame runs, and then the textures are compared by identity and by pixels. Painting on one copy
 * must reach neither the other copy nor the source.
 */
#include "render/MatInit.h"
#include "engine/assets/ResourceStore.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "tests/common/GameFixture.h"

namespace {

class MatInitTest : public GameFixture {};

TEST_F(MatInitTest, ObjectsSharingAMaterialGetTheirOwnCopiesOfItsTextureToPaint) {
    auto texture = std::make_shared<Texture2D>(4, 4);
    texture->Fill(Rgba::White());
    // One red pixel on white, at unequal coordinates, shows whether the copy carries the image
    // unshifted and unturned.
    texture->SetPixel(1, 2, Rgba::Red());
    // Copying the loaded material keeps the texture set below out of the store's own Blood
    // material.
    auto shared =
        std::make_shared<Material>(*scene().Service<ResourceStore>().Load<Material>("Materials/Blood"));
    shared->SetTexture("_MainTex", texture);
    Renderer* renderers[2] = {};
    for (Renderer*& r : renderers) {
        SceneObject& o = scene().CreateObject("Wall");
        Scene::Batch batch(scene());
        r = &o.AddComponent<MeshRenderer>();
        r->SetSharedMaterial(shared);
        o.AddComponent<MatInit>();
    }
    Frames(1);
    auto textureOf = [](Renderer* r) {
        // The cast gives null for a missing texture as well as for one of another type, and the
        // assertion below catches both.
        return std::dynamic_pointer_cast<Texture2D>(r->GetMaterial()->GetTexture("_MainTex"));
    };
    auto first = textureOf(renderers[0]);
    auto second = textureOf(renderers[1]);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_NE(first, texture);
    EXPECT_NE(renderers[0]->GetMaterial(), renderers[1]->GetMaterial());
    EXPECT_EQ(first->GetPixel(1, 2), Rgba::Red()); // the copy carries the image
    first->SetPixel(0, 0, Rgba::Green());
    EXPECT_EQ(second->GetPixel(0, 0), Rgba::White());
    EXPECT_EQ(texture->GetPixel(0, 0), Rgba::White());
    EXPECT_EQ(shared->GetTexture("_MainTex"), texture);
}

} // namespace
