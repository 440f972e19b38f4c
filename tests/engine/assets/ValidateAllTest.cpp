/*
 * Runs ValidateAll over whole asset folders and checks the problems it returns. One test uses the
 * fixture root, whose Bad folder supplies the expected file names; the other builds a small valid
 * root on disk, validates it, deletes it and validates the same path again.
 */
#include "tests/engine/assets/AssetFixtures.h"

#include "engine/assets/ValidateAll.h"
#include "engine/core/Scene.h"
#include "tests/common/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

TEST(ValidateAll, ReportsEveryBadFileOnceAndNothingForGoodOnes) {
    RegisterAssetProbes();
    // Remembered so that the test can tell whether validation puts the current scene back, whether
    // or not there was one.
    Scene* const before = Scene::CurrentOrNull();
    const AssetProblems problems = ValidateAll(FixtureRoot());
    EXPECT_EQ(Scene::CurrentOrNull(), before) << "the scratch scene is gone";

    std::set<std::string> files;
    std::set<std::string> lines;
    for (const AssetProblem& p : problems) {
        files.insert(p.File);
        // insert() returns false in second for a text already in the set, which exposes a problem
        // reported twice.
        EXPECT_TRUE(lines.insert(p.ToString()).second) << "repeated: " << p.ToString();
    }
    // These fail only through an asset they use, which is reported in its own file alone.
    const std::set<std::string> throughOthers = {"Bad/BadNested.json", "Bad/BrokenAsset.json",
                                                 "Bad/CycleA.json"};
    // The expectation is read from the folder, so a new file in Bad must be reported unless it is
    // listed above. A report for a file outside Bad breaks the equality too.
    std::set<std::string> expected;
    for (const auto& entry : std::filesystem::directory_iterator(FixtureRoot() / "Bad"))
        if (!throughOthers.contains("Bad/" + entry.path().filename().string()))
            expected.insert("Bad/" + entry.path().filename().string());
    EXPECT_EQ(files, expected) << ToString(problems);
}

TEST(ValidateAll, ACleanRootGivesNoProblemsAndAMissingOneSaysSo) {
    RegisterAssetProbes();
    const TempFolder folder("validate-test");
    const std::filesystem::path& root = folder.Root();
    std::filesystem::create_directories(root / "Sub");
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before validation reads it.
    std::ofstream(root / "Sub" / "Word.txt") << "word";
    std::ofstream(root / "Thing.json")
        << R"({"components": [{"type": "Probe", "fields": {"Note": "Sub/Word"}}]})";
    std::ofstream(root / ".hidden.json") << "not even JSON";
    const AssetProblems clean = ValidateAll(root);
    // Removed before the second call on purpose: that call needs a path that no longer exists.
    std::filesystem::remove_all(root);
    EXPECT_TRUE(clean.empty()) << ToString(clean);

    const AssetProblems missing = ValidateAll(root);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].Reason, "the assets root is not a directory");
}
