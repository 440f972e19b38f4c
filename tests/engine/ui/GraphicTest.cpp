/*
 * Checks where a Graphic gets its material from: one shared by images and texts, unless it was
 * given its own. The last test checks what UIMaterials does with a shader name it does not know.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIMaterials.h"
#include "tests/common/SceneRunner.h"
#include "tests/common/UIFixtures.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace ui_fixtures;

TEST(Graphic, ReadsTheSharedDefaultMaterialUntilItHasItsOwn) {
    SceneRunner run;
    Node& root = CanvasRoot(run.scene()).GetNode();
    Image& a = RectAt(run.scene(), "A", root, 0, 0, 10, 10).AddComponent<Image>();
    Text& b = RectAt(run.scene(), "B", root, 0, 0, 10, 10).AddComponent<Text>();
    ASSERT_NE(a.GetMaterial(), nullptr);
    EXPECT_EQ(a.GetMaterial(), b.GetMaterial());
    ASSERT_NE(a.GetMaterial()->GetShader(), nullptr);
    EXPECT_EQ(a.GetMaterial()->GetShader()->Name(), "UI/Default");
    // Tells the two getters apart: GetMaterial() falls back to the shared material, while
    // OwnMaterial() stays null.
    EXPECT_EQ(a.OwnMaterial(), nullptr);

    auto own = std::make_shared<Material>(UIMaterials::Current().FindShader("UI/ImageGreyShader"));
    a.SetMaterial(own);
    EXPECT_EQ(a.GetMaterial(), own);
    // Null removes the own material, and the shared one shows through again.
    a.SetMaterial(nullptr);
    EXPECT_EQ(a.GetMaterial(), b.GetMaterial());
}

TEST(Graphic, MissingShaderIsAnErrorNamingIt) {
    SceneRunner run;
    LogCapture log;
    EXPECT_EQ(UIMaterials::Current().FindShader("UI/NoSuchShader"), nullptr);
    // Exactly one entry; this is fatal because the first is read below.
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Texts(LogLevel::Error)[0].find("UI/NoSuchShader"), std::string::npos);
}

} // namespace
