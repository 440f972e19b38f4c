/*
 * Checks name lookup in the shader library against the shaders that ship with the game. The tests
 * share the one library from TestShaders, so its cache and last error carry over from test to
 * test. For that reason each error text is read straight after the lookup that caused it.
 */
#include "engine/render/ShaderLibrary.h"

#include "tests/render/GlTestContext.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(ShaderLibrary, FindsTheShippedShadersByTheirNames) {
    ShaderLibrary& library = TestShaders();
    // Gameplay looks these up by name.
    for (const char* name :
         {"Lit", "Unlit", "UI/Default", "UI/ImageGreyShader", "Cunstom/CameraEffect", "Sky"}) {
        const auto shader = library.Find(name);
        // Fatal, since the next line dereferences the shader.
        ASSERT_TRUE(shader) << library.LastError();
        EXPECT_EQ(shader->Name(), name);
    }
    const auto effect = library.Find("Cunstom/CameraEffect");
    for (const char* property : {"_MainTex", "_BlendTex", "_LeastDepth", "_BlendColor"}) {
        EXPECT_NE(effect->FindProperty(property), nullptr) << property;
    }
    EXPECT_FLOAT_EQ(effect->FindProperty("_LeastDepth")->DefaultFloat, 0.5f);
    const auto names = library.Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "UI/ImageGreyShader"), names.end());
}

TEST(ShaderLibrary, LoadsEachShaderOnceSoMaterialsShareIt) {
    ShaderLibrary& library = TestShaders();
    // Both returned pointers live until the comparison ends, so equal addresses mean one shared
    // object and not reused memory.
    EXPECT_EQ(library.Find("Lit").get(), library.Find("Lit").get());
}

TEST(ShaderLibrary, MissingAndEscapingNamesFailWithAReason) {
    ShaderLibrary& library = TestShaders();
    EXPECT_FALSE(library.Find("UI/NoSuchShader"));
    EXPECT_NE(library.LastError().find("Shaders/UI/NoSuchShader.glsl: no such shader"), std::string::npos)
        << library.LastError();
    // These are refused for their form, before the question of whether a file exists, hence the
    // different message. A file system would read UI//Default as the shipped UI/Default, yet it
    // must fail too.
    for (const char* name : {"../CMakeLists", "/etc/passwd", "UI/../../x", "", "UI//Default"}) {
        EXPECT_FALSE(library.Find(name)) << name;
        EXPECT_NE(library.LastError().find("is not a relative path inside the shader folder"),
                  std::string::npos)
            << library.LastError();
    }
}
