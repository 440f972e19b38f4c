/*
 * Checks that a live object tree can be printed as template JSON and read back. The round-trip
 * tests instantiate a fixture template, pass it through reload(), which prints, parses and
 * instantiates it again, and then compare the copy with the original or with nodes of its own
 * tree. The last test builds a tree in code holding values a template cannot express, and checks
 * the reported paths. The scene and its ResourceStore are shared by both ends of a round trip, so
 * assets resolve against the same fixture root.
 */
#include "tests/engine/assets/AssetFixtures.h"

#include "engine/assets/TemplatePrinter.h"
#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

namespace {

/// A component the registry does not know.
struct Unlisted : Component {};

class TemplatePrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The probe types must be known to the registry before a template that names them is
        // loaded.
        RegisterAssetProbes();
        store().SetRoot(FixtureRoot());
    }
    Scene& scene() { return mRun.scene(); }
    ResourceStore& store() { return scene().Service<ResourceStore>(); }

    /// Prints `object`, loads the text back as a template and instantiates it.
    SceneObject& reload(const SceneObject& object, std::string& text) {
        // Problems are checked at both stages, so a failure shows whether printing or parsing went
        // wrong; the parse failure also shows the text.
        PrintedTemplate printed = TemplatePrinter::Print(object, store());
        EXPECT_TRUE(printed.Problems.empty()) << ToString(printed.Problems);
        text = printed.Text;
        AssetProblems problems;
        std::shared_ptr<ObjectTemplate> tpl =
            ObjectTemplate::Parse(text, "Printed.json", "Printed", store(), problems);
        EXPECT_TRUE(problems.empty()) << ToString(problems) << "\n" << text;
        // The EXPECT above does not end the test, and a reference must be returned, so a null
        // template has to leave by exception.
        if (!tpl) throw std::runtime_error("the printed template does not load");
        return tpl->Instantiate(scene());
    }

    SceneRunner mRun;
};

} // namespace

TEST_F(TemplatePrinterTest, EveryFieldKindSurvivesPrintingAndLoadingBack) {
    SceneObject& original = store().Load<ObjectTemplate>("Probes/AllFields")->Instantiate(scene());
    std::string text;
    SceneObject& copy = reload(original, text);
    std::string again;
    reload(copy, again);
    // A second round trip must reproduce the text exactly. This also covers what the field
    // comparisons below do not look at.
    EXPECT_EQ(again, text) << "printing the reloaded tree gives the same text";

    const Probe& a = *original.GetComponent<Probe>();
    const Probe& b = *copy.GetComponent<Probe>();
    const Node& root = copy.GetNode();
    EXPECT_EQ(b.Count, a.Count);
    EXPECT_EQ(b.Speed, a.Speed);
    EXPECT_EQ(b.Tint, a.Tint);
    EXPECT_EQ(b.Feeling, a.Feeling);
    EXPECT_EQ(b.Ramp, a.Ramp);
    EXPECT_EQ(b.Moods, a.Moods);
    // Handles are compared with nodes found under the copy's own root: a handle still pointing
    // into the original tree would fail here.
    EXPECT_EQ(b.Target.Get(), root.Find("Route/B"));
    EXPECT_EQ(b.Panel.Get(), root.Find("Panel"));
    EXPECT_EQ(b.Holder.Get(), &copy);
    EXPECT_EQ(b.Buddy.Get(), root.Find("Buddy")->GetComponent<Probe>());
    // Stops the test before the indexing below could run past the end of a shorter list.
    ASSERT_EQ(b.Friends.size(), 2u);
    EXPECT_EQ(b.Friends[0].Get(), b.Buddy.Get());
    EXPECT_TRUE(b.Friends[1].IsEmpty());
    EXPECT_EQ(b.Route[2].Get(), &root);
    EXPECT_EQ(b.Note, a.Note);
    EXPECT_EQ(b.Notes, a.Notes);
    EXPECT_EQ(b.Spawn, a.Spawn);
    const UINode* panel = root.Find("Panel")->AsUI();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->SizeDelta, Vec2(-20, 40));
    EXPECT_FALSE(root.Find("Buddy")->Owner().ActiveSelf());
    EXPECT_FALSE(root.Find("Buddy")->GetComponent<Probe>()->Enabled());
    EXPECT_EQ(root.LocalScale(), Vec3(2, 2, 2));
}

TEST_F(TemplatePrinterTest, NestedInstancesPrintAsOneFlatTemplate) {
    SceneObject& original = store().Load<ObjectTemplate>("Levels/Nested")->Instantiate(scene());
    std::string text;
    SceneObject& copy = reload(original, text);
    // No "template" key may remain: the nested instances have to be written out as plain objects,
    // with their overrides already applied.
    EXPECT_EQ(text.find("\"template\""), std::string::npos);
    const Node& root = copy.GetNode();
    const Probe* gun2 = root.Find("E2/Gun")->GetComponent<Probe>();
    EXPECT_EQ(gun2->Label, "big gun");
    // The reference crosses from one former instance to another, which works in the flat text
    // because both now lie under one root.
    EXPECT_EQ(gun2->Target.Get(), root.Find("E1/Gun"));
    EXPECT_FALSE(root.Find("E2/Gun/Muzzle")->Owner().ActiveSelf());
}

TEST_F(TemplatePrinterTest, ReportsWhatATemplateCannotSayAndLeavesItNull) {
    SceneObject& outside = scene().CreateObject("Outside");
    SceneObject& root = scene().CreateObject("Root");
    scene().CreateObject("Twin", &root.GetNode());
    // Two siblings share the name Twin, and Holder points at the second, so the name alone does
    // not tell which one is meant.
    SceneObject& twin = scene().CreateObject("Twin", &root.GetNode());
    Probe& p = root.AddComponent<Probe>();
    root.AddComponent<Unlisted>();
    p.Target = Handle<Node>(outside.GetNode());
    p.Holder = Handle<SceneObject>(twin);
    p.Note = std::make_shared<const TextNote>(TextNote{"made in code"});
    // The cast stores a number directly in the enum field, and the printer is expected to report
    // it.
    p.Feeling = static_cast<Mood>(9);

    PrintedTemplate printed = TemplatePrinter::Print(root, store());
    std::vector<std::string> where;
    for (const AssetProblem& problem : printed.Problems)
        where.push_back(problem.Where);
    // Vector equality also fixes the order of the reports. Feeling is assigned last above but
    // reported first, so the order does not follow the assignments.
    EXPECT_EQ(where, (std::vector<std::string>{
                         "$.components[0].fields.Feeling", "$.components[0].fields.Target",
                         "$.components[0].fields.Holder", "$.components[0].fields.Note", "$.components[1]"}))
        << ToString(printed.Problems);
    EXPECT_NE(printed.Text.find("\"Target\": null"), std::string::npos);
}
