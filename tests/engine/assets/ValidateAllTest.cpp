/*
 * Runs the asset validator over the fixtures and over small trees built in temporary folders, and
 * checks which problems come out. The tests that validate first call RegisterAssetProbes, as some
 * of their JSON uses the component type Probe. Whole roots go through ValidateAll and a given list
 * of files through ValidateFiles, while FilesAffectedBy is asked which files a change reaches.
 * Problems are compared by file or as text, so wording and positions are part of what is tested.
 */
#include "tests/engine/assets/AssetFixtures.h"

#include "engine/assets/ValidateAll.h"
#include "engine/core/Scene.h"
#include "tests/common/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <vector>

TEST(ValidateAll, ReportsEveryBadFileOnceAndNothingForGoodOnes) {
    RegisterAssetProbes();
    // Validation must leave the current scene as it found it, also when there was none, so the
    // pointer is kept to compare afterwards.
    Scene* const before = Scene::CurrentOrNull();
    const AssetProblems problems = ValidateAll(FixtureRoot());
    EXPECT_EQ(Scene::CurrentOrNull(), before) << "the scratch scene is gone";

    std::set<std::string> files;
    std::set<std::string> lines;
    for (const AssetProblem& p : problems) {
        files.insert(p.File);
        // The insert reports false for a line already in the set, so a problem given twice fails
        // here, while different problems in one file are fine.
        EXPECT_TRUE(lines.insert(p.ToString()).second) << "repeated: " << p.ToString();
    }
    // These fail only through an asset they use, which is reported in its own file alone.
    const std::set<std::string> throughOthers = {"Bad/BadNested.json", "Bad/BrokenAsset.json",
                                                 "Bad/CycleA.json"};
    // Built from the folder itself, so a new file in Bad must be reported without a change here,
    // unless it is listed above. The iterator does not go into subfolders.
    std::set<std::string> expected;
    for (const auto& entry : std::filesystem::directory_iterator(FixtureRoot() / "Bad"))
        if (!throughOthers.contains("Bad/" + entry.path().filename().string()))
            expected.insert("Bad/" + entry.path().filename().string());
    // Equal sets check both directions: a bad file that was missed and a good file that was
    // reported each fail.
    EXPECT_EQ(files, expected) << ToString(problems);
}

TEST(ValidateAll, ACleanRootGivesNoProblemsAndAMissingOneSaysSo) {
    RegisterAssetProbes();
    const TempFolder folder("validate-test");
    const std::filesystem::path& root = folder.Root();
    std::filesystem::create_directories(root / "Sub");
    // Thing.json refers to this file as Sub/Word, so the reference has to be accepted without an
    // extension.
    std::ofstream(root / "Sub" / "Word.txt") << "word";
    std::ofstream(root / "Thing.json")
        << R"({"components": [{"type": "Probe", "fields": {"Note": "Sub/Word"}}]})";
    // A name that starts with a dot must be passed over; read as an asset, this text would give a
    // problem.
    std::ofstream(root / ".hidden.json") << "not even JSON";
    const AssetProblems clean = ValidateAll(root);
    // Removed before the second call, which then gets the same path with nothing there.
    std::filesystem::remove_all(root);
    EXPECT_TRUE(clean.empty()) << ToString(clean);

    const AssetProblems missing = ValidateAll(root);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].Reason, "the assets root is not a directory");
}

TEST(ValidateAll, AProblemFoundByJsonPathIsPlacedAtItsLineAndColumn) {
    RegisterAssetProbes();
    const TempFolder folder("validate-test");
    struct Case {
        const char* Name;
        const char* Text;
        const char* Starts; // of the problem's line
    };
    const Case cases[] = {
        {"Unknown", "{\"name\": \"U\",\n  /* two */ \"components\": [\n    {\"type\": \"Nope\"}]}",
         "Unknown.json:3:6: error: $.components[0].type"},
        {"Field",
         "// first\n{\"name\": \"F\", \"components\": [\n {\"type\": \"Probe\", \"fields\": {\n"
         "   \"Count\": 1, \"Cuont\": 2}}]}",
         "Field.json:4:16: error: $.components[0].fields.Cuont: unknown"},
        {"Second",
         "{\"name\": \"S\", \"children\": [{\"name\": \"a\"},\n {\"name\": \"b\", \"actve\": true}]}",
         "Second.json:2:16: error: $.children[1].actve"},
        {"Syntax", "{\"name\": \"B\",\n  \"children\": [}\n", "Syntax.json:2:"},
    };
    std::vector<std::string> files;
    for (const Case& c : cases)
        files.push_back(std::string(c.Name) + ".json"), (void)folder.Write(files.back(), c.Text);
    const AssetProblems problems = ValidateFiles(folder.Root(), files);
    for (const Case& c : cases) {
        // Searching backwards from position 0 can match only at the start, so Starts is a prefix.
        // Syntax gives just file and line, which leaves the column and the parser's wording open.
        const auto found = std::find_if(problems.begin(), problems.end(), [&](const AssetProblem& p) {
            return p.ToString().rfind(c.Starts, 0) == 0;
        });
        EXPECT_NE(found, problems.end()) << c.Name << ": " << ToString(problems);
    }
    const std::string json = ToJson(problems, "/r");
    EXPECT_NE(json.find("\"file\": \"Field.json\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"line\": 4"), std::string::npos) << json;
    EXPECT_NE(json.find("\"path\": \"$.components[0].fields.Cuont\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"errors\": " + std::to_string(problems.size())), std::string::npos) << json;
}

TEST(ValidateAll, AChangeAffectsItsFileAndEveryFileThatIncludesItNearestFirst) {
    const TempFolder folder("validate-test");
    (void)folder.Write("Materials/Red.mat", "shader Lit\ntexture _MainTex Textures/Dots\n");
    (void)folder.Write("Shaders/Lit.glsl", "@vertex\n@fragment\n");
    (void)folder.Write("Textures/Dots.png", std::vector<std::uint8_t>{1});
    (void)folder.Write("Prefabs/Crate.json", R"({"name": "Crate", "material": "Materials/Red"})");
    (void)folder.Write("Prefabs/Crates.json",
                       R"({"name": "C", "children": [{"template": "Prefabs/Crate"}]})");
    (void)folder.Write("Levels/Level1.json",
                       R"({"name": "L", "children": [{"template": "Prefabs/Crates"}]})");
    (void)folder.Write("Levels/Level2.json", R"({"name": "L2", "note": "Prefabs/CrateBig"})");
    using Files = std::vector<std::string>;
    EXPECT_EQ(FilesAffectedBy(folder.Root(), {"Shaders/Lit.glsl"}),
              (Files{"Shaders/Lit.glsl", "Materials/Red.mat", "Prefabs/Crate.json", "Prefabs/Crates.json",
                     "Levels/Level1.json"}));
    EXPECT_EQ(FilesAffectedBy(folder.Root(), {"Levels/Level1.json"}), (Files{"Levels/Level1.json"}));
    // A changed file that does not exist is still given back.
    EXPECT_EQ(FilesAffectedBy(folder.Root(), {"Prefabs/Gone.json"}), (Files{"Prefabs/Gone.json"}));
}
