/*
 * Loads sprites by path from a scene's ResourceStore, where the text after a '#' picks one named
 * frame from the .sheet.json beside the texture. One test reads a good sheet; the others ask for
 * frames that cannot be had and search the reported problems for the file, the JSON place and the
 * name.
 */
#include "engine/render/SpriteSheet.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/ValidateAll.h"
#include "engine/render/Sprite.h"
#include "tests/common/SceneRunner.h"
#include "tests/common/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(SpriteSheet, FramesNamedWithAHashShareTheSheetsOneTexture) {
    SceneRunner run;
    ResourceStore& store = run.scene().Service<ResourceStore>();
    const auto first = store.Load<const Sprite>("Textures/Anim/CoinSpin#0");
    const auto fourth = store.Load<const Sprite>("Textures/Anim/CoinSpin#3");
    const auto whole = store.Load<const Sprite>("Textures/Anim/CoinSpin");
    EXPECT_EQ(fourth->Name, "3");
    // Frames are 64 pixels wide and their names count from 0, so frame 3 starts at 3 * 64 = 192.
    EXPECT_EQ(fourth->RectPosition, Vec2(192, 0));
    EXPECT_EQ(fourth->RectSize, Vec2(64, 64));
    EXPECT_EQ(first->Texture, fourth->Texture);
    EXPECT_EQ(whole->Texture, fourth->Texture);
    EXPECT_FLOAT_EQ(fourth->UvMin().x, 192.0f / 512.0f);
    EXPECT_EQ(store.PathOf(fourth.get()), "Textures/Anim/CoinSpin#3");
}

TEST(SpriteSheet, BadSheetsAndUnknownNamesAreReportedWithFileAndPlace) {
    const TempFolder folder("sheet-test");
    const fs::path& root = folder.Root();
    fs::create_directories(root / "T");
    fs::copy_file(ResourceStore::DefaultRoot() / "Textures/UI/Star.png", root / "T/Star.png");
    // Three mistakes in one sheet: the name "a" twice, a second rect that runs from x 40 to 72 in
    // a texture 64 wide, and a third sprite without a name. The unnamed stream is destroyed at the
    // end of the statement, which closes the file before anything reads it.
    std::ofstream(root / "T/Star.sheet.json")
        << R"({"sprites": [{"name": "a", "rect": [0, 0, 32, 32]}, {"name": "a", "rect": [40, 0, 32, 32]},
                           {"rect": [0, 0, 1, 1]}]})";
    SceneRunner run;
    ResourceStore& store = run.scene().Service<ResourceStore>();
    // Has to come before the load, since "T/Star" exists only in the temporary folder.
    store.SetRoot(root);
    const LoadResult<const Sprite> missing = store.TryLoad<const Sprite>("T/Star#b");
    const AssetProblems all = ValidateAll(root);

    EXPECT_FALSE(missing);
    std::string text = ToString(missing.Problems);
    EXPECT_NE(text.find("T/Star.sheet.json: error: $.sprites[1].name: a second sprite named 'a'"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("T/Star.sheet.json: error: $.sprites[1].rect: the rect leaves the 64x64 texture"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("T/Star.sheet.json: error: $.sprites[2]: a sprite needs \"name\""), std::string::npos)
        << text;
    text = ToString(all);
    // ValidateAll's text adds line and column to the JSON path. Column 54 is the opening quote of
    // the second sprite's "name" key.
    EXPECT_NE(text.find("T/Star.sheet.json:1:54: error: $.sprites[1].name"), std::string::npos) << text;
}

TEST(SpriteSheet, AnUnknownNameInAGoodSheetNamesTheSheetAndTheName) {
    SceneRunner run;
    const LoadResult<const Sprite> missing =
        run.scene().Service<ResourceStore>().TryLoad<const Sprite>("Textures/Anim/CoinSpin#9");
    EXPECT_FALSE(missing);
    EXPECT_NE(ToString(missing.Problems)
                  .find("the sheet Textures/Anim/CoinSpin.sheet.json has no sprite named '9'"),
              std::string::npos)
        << ToString(missing.Problems);
}

} // namespace
