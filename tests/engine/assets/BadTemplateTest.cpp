/*
 * Checks that templates with faults are refused with exact problems and leave no objects in the
 * scene. A table of fixture files under Bad/ drives one parameterised test, which compares the
 * first problem of each file and the number of problems. The separate tests below cover what a
 * table row cannot: a full list of problems, a failing nested template, and limits on object
 * count, nesting depth, number range and include depth. Those on limits write their files into a
 * temporary folder, since the files are generated or extreme.
 */
#include "tests/engine/assets/AssetFixtures.h"

#include "tests/common/SceneRunner.h"
#include "tests/common/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// One row of the table. Only the first problem is described in detail; Count guards against
// further problems that the row does not expect.
struct BadCase {
    const char* Path;   // under Bad/
    size_t Count;       // problems in all
    const char* File;   // of the first problem
    const char* Where;  // of the first problem
    const char* Reason; // part of the first problem's reason
    // Line and Column stay 0 in rows that do not give them, and the test compares them even then.
    // Such a row therefore also requires that its problem carries no text position. Only the two
    // rows with malformed JSON give one.
    int Line = 0;
    int Column = 0;
};

// File is not always the file that was asked for. When the fault lies in something the template
// refers to, the inner file's problem comes first: loading BrokenAsset reports Bad/Note.txt, and
// loading CycleA reports Bad/CycleB.json, where the include that closes the circle stands. Both
// rows expect two problems.
const BadCase kCases[] = {
    {"Malformed", 1, "Bad/Malformed.json", "", "malformed JSON: syntax error while parsing object", 4, 29},
    {"Truncated", 1, "Bad/Truncated.json", "",
     "malformed JSON: syntax error while parsing value - unexpected end of input", 5, 1},
    {"UnknownComponent", 1, "Bad/UnknownComponent.json", "$.components[0].type",
     "unknown component type 'Nope'"},
    {"AbstractComponent", 1, "Bad/AbstractComponent.json", "$.components[0].type",
     "component type 'AbstractPart' cannot be added: it is abstract"},
    {"UnknownField", 1, "Bad/UnknownField.json", "$.components[0].fields.Cuont",
     "unknown field 'Cuont' of Probe (its fields: Flag, Count,"},
    {"UnknownKey", 1, "Bad/UnknownKey.json", "$.children[0].posiiton", "unknown key 'posiiton'"},
    {"WrongType", 1, "Bad/WrongType.json", "$.components[0].fields.Speed",
     "expected a number, got \"fast\" (a string)"},
    {"WrongVector", 1, "Bad/WrongVector.json", "$.components[0].fields.Offset",
     "expected [x, y, z], got [1,2]"},
    // The curve reader of animation clips: every bad key and wrap, in the same wording.
    {"BadCurve", 2, "Bad/BadCurve.json", "$.components[0].fields.Ramp.keys[0]",
     "expected [time, value] or [time, value, in, out], got [0] (an array)"},
    {"UnknownEnum", 1, "Bad/UnknownEnum.json", "$.components[0].fields.Feeling",
     "unknown name 'Happy' for Mood; its names are Calm, Angry, Sleepy"},
    {"MissingNode", 1, "Bad/MissingNode.json", "$.components[0].fields.Route[1]",
     "node reference 'Route/C' names no node in this template"},
    {"NotUiNode", 1, "Bad/NotUiNode.json", "$.components[0].fields.Panel", "node '.' is not a UI node"},
    {"WrongComponent", 1, "Bad/WrongComponent.json", "$.components[1].fields.Buddy.component",
     "'Watcher' is not a Probe"},
    {"MissingAsset", 1, "Bad/MissingAsset.json", "$.components[0].fields.Notes[1]",
     "missing asset 'Notes/Nope': no Notes/Nope.txt under the assets root"},
    {"BrokenAsset", 2, "Bad/Note.txt", "", "a note must not start with BAD"},
    {"EscapingAsset", 1, "Bad/EscapingAsset.json", "$.components[0].fields.Note",
     "refused resource path '../Notes/Hello': paths containing '..' are refused"},
    {"SelfInclude", 1, "Bad/SelfInclude.json", "$.children[0].template",
     "'Bad/SelfInclude' includes itself: Bad/SelfInclude -> Bad/SelfInclude"},
    {"CycleA", 2, "Bad/CycleB.json", "$.children[0].template",
     "'Bad/CycleA' includes itself: Bad/CycleA -> Bad/CycleB -> Bad/CycleA"},
    {"MissingOverrideNode", 1, "Bad/MissingOverrideNode.json", "$.children[0].overrides[0].node",
     "names no node 'Barrel' in the nested template 'Actors/Gun'"},
};

class BadTemplateTest : public ::testing::TestWithParam<BadCase> {
protected:
    // The fixture files name types such as Probe and AbstractPart, so these must be registered
    // before a template is read.
    void SetUp() override { RegisterAssetProbes(); }
};

} // namespace

TEST_P(BadTemplateTest, FailsWithItsOwnClearProblemAndLeavesTheSceneUnchanged) {
    const BadCase& c = GetParam();
    SceneRunner run;
    ResourceStore& store = run.scene().Service<ResourceStore>();
    store.SetRoot(FixtureRoot());
    // An object that is already there makes the count nonzero, so the last check would notice a
    // failed load that removed objects as well as one that added some.
    run.scene().CreateObject("Bystander");
    const size_t before = run.scene().ObjectCount();

    LoadResult<ObjectTemplate> result = store.TryLoad<ObjectTemplate>(std::string("Bad/") + c.Path);
    EXPECT_FALSE(result);
    // This has to be an ASSERT: the next line takes Problems[0], which does not exist if the load
    // reported nothing.
    ASSERT_EQ(result.Problems.size(), c.Count) << ToString(result.Problems);
    const AssetProblem& first = result.Problems[0];
    EXPECT_EQ(first.File, c.File);
    EXPECT_EQ(first.Where, c.Where);
    EXPECT_NE(first.Reason.find(c.Reason), std::string::npos) << first.Reason;
    EXPECT_EQ(first.Line, c.Line);
    EXPECT_EQ(first.Column, c.Column);
    // Load must throw for the same path for which TryLoad returned problems. The object count is
    // compared after both, so it covers both ways of failing.
    EXPECT_THROW((void)store.Load<ObjectTemplate>(std::string("Bad/") + c.Path), AssetError);
    EXPECT_EQ(run.scene().ObjectCount(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadTemplateTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BadCase>& param) {
                             // The path doubles as the test's name. GoogleTest allows only
                             // letters, digits and underscores there and needs the names to be
                             // unique, so a new row must not use a path with a slash or repeat an
                             // earlier one.
                             return std::string(param.param.Path);
                         });

TEST(BadTemplate, ReportsEveryProblemInFileOrderAndCreatesNothing) {
    RegisterAssetProbes();
    SceneRunner run;
    ResourceStore& store = run.scene().Service<ResourceStore>();
    store.SetRoot(FixtureRoot());
    LoadResult<ObjectTemplate> result = store.TryLoad<ObjectTemplate>("Bad/Many");
    EXPECT_FALSE(result);
    std::vector<std::string> where;
    for (const AssetProblem& p : result.Problems) {
        EXPECT_EQ(p.File, "Bad/Many.json");
        where.push_back(p.Where);
    }
    // The unknown type of component 1 must not stop the reading of component 2, and a bad field
    // there must not hide the fields after it.
    EXPECT_EQ(where,
              (std::vector<std::string>{"$.components[1].type", "$.components[2].fields.Cuont",
                                        "$.components[2].fields.Speed", "$.components[2].fields.Feeling",
                                        "$.components[2].fields.Target", "$.components[2].fields.Note"}));
    // Nothing was added to this scene beforehand, so the count must be exactly zero.
    EXPECT_EQ(run.scene().ObjectCount(), 0u);
    EXPECT_EQ(run.scene().FindService<TestJournal>(), nullptr) << "no creation callback ran";
}

TEST(BadTemplate, ANestedTemplateWithProblemsFailsItsIncluderAndIsReportedOnce) {
    RegisterAssetProbes();
    SceneRunner run;
    ResourceStore& store = run.scene().Service<ResourceStore>();
    store.SetRoot(FixtureRoot());
    LoadResult<ObjectTemplate> result = store.TryLoad<ObjectTemplate>("Bad/BadNested");
    ASSERT_EQ(result.Problems.size(), 2u) << ToString(result.Problems);
    // 67 is the length of the expected text below, up to and including "unknown". The rest of the
    // line, which goes on to the field's name, is not compared; change the number together with
    // the text.
    EXPECT_EQ(result.Problems[0].ToString().substr(0, 67),
              "Bad/UnknownField.json: error: $.components[0].fields.Cuont: unknown");
    EXPECT_EQ(result.Problems[1].ToString(),
              "Bad/BadNested.json: error: $.children[0].template: 'Bad/UnknownField' could "
              "not be loaded (see its own problems)")
        << "its override of a node that cannot be looked up is not blamed as well";
}

TEST(BadTemplate, NestingThatMultipliesBeyondTheObjectLimitIsRefusedWhereItCrossesIt) {
    // Each level includes the one below twice: 2^(k+1) - 1 objects at level k.
    const TempFolder folder("doubling");
    const std::filesystem::path& root = folder.Root();
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before any load can read it.
    std::ofstream(root / "L0.json") << R"({"name": "Leaf"})";
    // The )" after each L ends a raw string and is not part of the JSON. For k = 1 the file reads
    // {"children": [{"template": "L0"}, {"template": "L0"}]}.
    for (int k = 1; k <= 22; ++k)
        std::ofstream(root / ("L" + std::to_string(k) + ".json"))
            << R"({"children": [{"template": "L)" << k - 1 << R"("}, {"template": "L)" << k - 1 << R"("}]})";
    SceneRunner run;
    ResourceStore& store = run.scene().Service<ResourceStore>();
    store.SetRoot(root);
    EXPECT_TRUE(store.TryLoad<ObjectTemplate>("L15")) << "65535 objects are allowed";
    // L22 would make 2^23 - 1 = 8388607 objects out of 23 tiny files. The limit is crossed far
    // below it, in L16: its own object and the first L15 make 1 + 65535 = 65536, and the second
    // L15 brings that to 131071, above 100000. Hence the problem names children[1] of L16 and not
    // L22.
    const LoadResult<ObjectTemplate> result = store.TryLoad<ObjectTemplate>("L22");
    EXPECT_FALSE(result);
    ASSERT_FALSE(result.Problems.empty());
    EXPECT_EQ(
        result.Problems[0].ToString(),
        "L16.json: error: $.children[1].template: the template would create more than 100000 scene objects "
        "(nested templates included)");
}

TEST(BadTemplate, NestingAndNumbersBeyondWhatTheGameCanHoldAreRefused) {
    RegisterAssetProbes();
    const TempFolder folder("extremes");
    const std::filesystem::path& root = folder.Root();
    // Gives balanced brackets: nested(2) is "[[]]".
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    struct Case {
        const char* Name;
        std::string Text;
        std::string Problem; // the first one; empty: loads
    } cases[] = {
        {"Deep", "{\"name\": \"X\",\n \"children\": " + nested(5000) + "}",
         "Deep.json:2:213: error: the JSON nests deeper than 200 levels of arrays and objects"},
        {"DeepEnough",
         "{\"components\": [{\"type\": \"Probe\", \"fields\": {\"Label\": \"" + nested(300) + "\"}}]} // " +
             nested(300) + "\n/* " + std::string(300, '{') + " */",
         ""},
        {"HugeFloat", R"({"components": [{"type": "Probe", "fields": {"Speed": 1e39}}]})",
         "HugeFloat.json: error: $.components[0].fields.Speed: expected a number within a float's range, got "
         "1e+39 "
         "(a "
         "number)"},
        {"InfinitePosition", R"({"position": [1e400, 0, 0]})",
         "InfinitePosition.json: error: malformed JSON: number overflow parsing '1e400'"},
        {"HugePosition", R"({"position": [1e300, 0, 0]})",
         "HugePosition.json: error: $.position: expected [x, y, z], got [1e+300,0,0] (an array)"},
    };
    SceneRunner run;
    ResourceStore& store = run.scene().Service<ResourceStore>();
    store.SetRoot(root);
    for (const Case& c : cases) {
        std::ofstream(root / (std::string(c.Name) + ".json")) << c.Text;
        const LoadResult<ObjectTemplate> result = store.TryLoad<ObjectTemplate>(c.Name);
        // An empty Problem marks the row that must load, so its failure message prints the
        // problems that were found.
        if (c.Problem.empty()) {
            EXPECT_TRUE(result) << c.Name << ": " << ToString(result.Problems);
        } else {
            ASSERT_FALSE(result.Problems.empty()) << c.Name;
            EXPECT_EQ(result.Problems[0].ToString(), c.Problem);
        }
    }
}

TEST(BadTemplate, AChainOfIncludesLongerThanTheLimitIsRefusedNotFollowed) {
    const TempFolder folder("chain");
    const std::filesystem::path& root = folder.Root();
    std::ofstream(root / "C0.json") << R"({"name": "End"})";
    // Each file includes the one numbered just below it, so Ck leads through k includes down to
    // C0.
    for (int k = 1; k <= 1000; ++k)
        std::ofstream(root / ("C" + std::to_string(k) + ".json"))
            << R"({"children": [{"template": "C)" << k - 1 << R"("}]})";
    SceneRunner run;
    ResourceStore& store = run.scene().Service<ResourceStore>();
    store.SetRoot(root);
    EXPECT_TRUE(store.TryLoad<ObjectTemplate>("C63")) << "64 files, 63 includes deep";
    // C937 lies 63 includes below C1000, as deep as C0 lies below C63, and is still read. C936
    // would be the 64th include down, so the problem is placed in C937, at the child that asks for
    // it.
    const LoadResult<ObjectTemplate> result = store.TryLoad<ObjectTemplate>("C1000");
    EXPECT_FALSE(result);
    ASSERT_FALSE(result.Problems.empty());
    EXPECT_EQ(result.Problems[0].ToString(), "C937.json: error: $.children[0].template: 'C936' is nested 64 "
                                             "includes deep, from C1000; at most 64 are "
                                             "followed");
}
