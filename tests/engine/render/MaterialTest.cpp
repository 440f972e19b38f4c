/*
 * Checks how a material layers its own values over the defaults of its shader. A value that was
 * never set is read from the shader, a copy takes over the values set so far and then goes its own
 * way, and textures stay shared by pointer. DrawsLike builds on this to tell which materials can
 * go into one instanced draw.
 */
#include "engine/render/Material.h"

#include "engine/core/Scene.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

TEST(Material, UnsetPropertiesReadTheShaderDefaults) {
    Scene scene;
    const Material material(Shader::Find("Cunstom/CameraEffect"));
    ASSERT_TRUE(material.GetShader());
    EXPECT_FLOAT_EQ(material.GetFloat("_LeastDepth"), 0.5f);
    EXPECT_EQ(material.GetColor("_BlendColor"), Rgba::Clear());
    EXPECT_EQ(material.GetTexture("_BlendTex"), nullptr);
    EXPECT_TRUE(material.HasProperty("_BlendTex"));
    EXPECT_FALSE(material.HasProperty("_Nothing"));
    EXPECT_EQ(material.GetColor("_Nothing"), Rgba::White()); // a tint that changes nothing
}

TEST(Material, CopiesHaveTheirOwnValuesButShareTextures) {
    Scene scene;
    Material shared(Shader::Find("Lit"));
    auto texture = std::make_shared<Texture2D>(2, 2);
    shared.SetColor("_Color", Rgba::Red());
    shared.SetTexture("_MainTex", texture);

    Material own = shared;
    own.SetColor("_Color", Rgba::Green());
    EXPECT_EQ(shared.GetColor("_Color"), Rgba::Red());
    EXPECT_EQ(own.GetColor("_Color"), Rgba::Green());
    EXPECT_EQ(own.GetTexture("_MainTex"), texture);
    // Setting a value twice replaces it; the list keeps one entry per name.
    own.SetColor("_Color", Rgba::Black());
    // The copy brought _Color and _MainTex along, and the two later changes of _Color added no
    // entry.
    EXPECT_EQ(own.Properties().size(), 2u);
}

TEST(Material, OnlyTheColourMayDifferWithinOneInstancedDraw) {
    Scene scene;
    Material a(Shader::Find("Lit"));
    Material b = a;
    b.SetColor("_Color", Rgba::Green());
    EXPECT_TRUE(a.DrawsLike(b));

    Material textured = a;
    textured.SetTexture("_MainTex", std::make_shared<Texture2D>(1, 1));
    // Unlike the colour, a texture applies to a whole draw, so a different one forces a separate
    // draw.
    EXPECT_FALSE(a.DrawsLike(textured));

    Material otherShader = a;
    otherShader.SetShader(Shader::Find("Unlit"));
    EXPECT_FALSE(a.DrawsLike(otherShader));
    EXPECT_EQ(otherShader.GetColor("_Color"), Rgba::White()) << "values stay with the material";
}
