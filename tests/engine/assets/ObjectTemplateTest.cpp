/*
 * Builds scene objects from valid templates and checks the result: field values, placement,
 * references, nested templates with overrides, and the moment creation callbacks run. The fixture
 * class gives each test a scene of its own, whose store reads the shared fixture folder; a
 * template is loaded first and then instantiated into that scene. Watcher components write what
 * they see to a TestJournal, which is how the tests observe the callbacks. The expected values
 * repeat what the JSON fixtures say, so the two have to change together.
 */
#include "tests/engine/assets/AssetFixtures.h"

#include "engine/core/Scene.h"
#include "tests/common/ExpectNear.h"
#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

namespace {

// GoogleTest constructs a new fixture object per test, so neither objects, cached assets nor
// journal lines carry over from one test to the next.
class ObjectTemplateTest : public ::testing::Test {
protected:
    // Both steps must come before the first load: the templates name probe types, and their paths
    // are relative to this root.
    void SetUp() override {
        RegisterAssetProbes();
        store().SetRoot(FixtureRoot());
    }
    Scene& scene() { return mRun.scene(); }
    ResourceStore& store() { return scene().Service<ResourceStore>(); }
    // A template with problems makes Load throw, which fails the calling test at once. The
    // returned reference is to an object in the scene and remains usable after the template handle
    // is dropped here.
    SceneObject& instantiate(const char* path) {
        return store().Load<ObjectTemplate>(path)->Instantiate(scene());
    }

    SceneRunner mRun;
};

} // namespace

TEST_F(ObjectTemplateTest, InstantiateSetsEveryKindOfField) {
    SceneObject& root = instantiate("Probes/AllFields");
    Node& node = root.GetNode();
    Probe* p = root.GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    Node* panel = node.Find("Panel");
    Node* buddy = node.Find("Buddy");
    Node* a = node.Find("Route/A");
    Node* b = node.Find("Route/B");
    // Find gives null for a path that leads nowhere, and several of these pointers are
    // dereferenced below.
    ASSERT_TRUE(panel && buddy && a && b);

    EXPECT_TRUE(p->Flag);
    EXPECT_EQ(p->Count, -7);
    EXPECT_FLOAT_EQ(p->Speed, 2.5f);
    EXPECT_EQ(p->Label, "first");
    EXPECT_EQ(p->Size, Vec2(3, 4));
    EXPECT_EQ(p->Offset, Vec3(0.5f, -1, 8));
    EXPECT_EQ(p->Tint, (Rgba{1, 0.5f, 0.25f, 0.75f}));
    EXPECT_EQ(p->Feeling, Mood::Angry);
    // Each key reads time, value, in, out, so the second one is at time 1 with value 2 and slopes
    // 0.5 and -0.5.
    EXPECT_EQ(p->Ramp, Curve({{0, 0, 0, 0}, {1, 2, 0.5f, -0.5f}}, Curve::Wrap::Hold, Curve::Wrap::PingPong));
    // References are compared by address: they must lead to the nodes, objects and components of
    // this very instance, not to equal ones elsewhere.
    EXPECT_EQ(p->Target.Get(), b);
    EXPECT_EQ(p->Panel.Get(), panel->AsUI());
    EXPECT_EQ(p->Holder.Get(), &root);
    EXPECT_EQ(p->Buddy.Get(), buddy->GetComponent<Probe>());
    ASSERT_NE(p->Note, nullptr);
    EXPECT_EQ(p->Note->Text, "hello");
    ASSERT_NE(p->Spawn, nullptr);
    EXPECT_EQ(p->Spawn->Path(), "Actors/Gun");
    EXPECT_EQ(p->Steps, (std::vector<int>{3, 1, 2}));
    ASSERT_EQ(p->Route.size(), 3u);
    EXPECT_EQ(p->Route[0].Get(), a);
    EXPECT_EQ(p->Route[1].Get(), b);
    EXPECT_EQ(p->Route[2].Get(), &node) << "\"\" names the root";
    ASSERT_EQ(p->Friends.size(), 2u);
    EXPECT_EQ(p->Friends[0].Get(), buddy->GetComponent<Probe>());
    // An empty reference keeps its slot in the list, so the size stays 2.
    EXPECT_TRUE(p->Friends[1].IsEmpty());
    ASSERT_EQ(p->Notes.size(), 2u);
    EXPECT_EQ(p->Notes[0], p->Note) << "one file, one shared asset";
    EXPECT_EQ(p->Notes[1]->Text, "world");
    EXPECT_EQ(p->Moods, (std::vector<Mood>{Mood::Sleepy, Mood::Calm}));
}

TEST_F(ObjectTemplateTest, InstantiateSetsPlacementRectsAndFlags) {
    SceneObject& root = instantiate("Probes/AllFields");
    Node& node = root.GetNode();
    EXPECT_EQ(root.Name(), "Probe");
    EXPECT_EQ(node.LocalPosition(), Vec3(1, 2, 3));
    // Compared with a tolerance because the direction is computed from a rotation, where rounding
    // can creep in.
    ExpectNear(node.Forward(), Vec3(1, 0, 0));
    EXPECT_EQ(node.LocalScale(), Vec3(2, 2, 2));
    EXPECT_EQ(node.Find("Route/B")->LocalPosition(), Vec3(0, 0, 10));

    const UINode* panel = node.Find("Panel")->AsUI();
    ASSERT_NE(panel, nullptr);
    // Only nodes with a rect are UI nodes; the plain Route node answers null.
    EXPECT_EQ(node.Find("Route")->AsUI(), nullptr);
    EXPECT_EQ(panel->AnchorMin, Vec2(0, 0));
    EXPECT_EQ(panel->AnchorMax, Vec2(1, 0.5f));
    EXPECT_EQ(panel->Pivot, Vec2(0, 1));
    EXPECT_EQ(panel->SizeDelta, Vec2(-20, 40));
    EXPECT_EQ(panel->AnchoredPosition, Vec2(5, -6));

    SceneObject& buddy = node.Find("Buddy")->Owner();
    // Two separate switches: the object itself is inactive, and its component is disabled as well.
    // Find still reaches the inactive object.
    EXPECT_FALSE(buddy.ActiveSelf());
    ASSERT_NE(buddy.GetComponent<Probe>(), nullptr);
    EXPECT_FALSE(buddy.GetComponent<Probe>()->Enabled());
    EXPECT_EQ(buddy.GetComponent<Probe>()->Count, 11);
}

TEST_F(ObjectTemplateTest, CreationCallbacksRunDuringInstantiateAfterEveryFieldIsSet) {
    instantiate("Levels/Watchers");
    // The single line shows that the watcher's callback ran once, that its reference was already
    // set, and that the other probe's Count was already 42. No frame is run in between.
    EXPECT_EQ(scene().Service<TestJournal>().Lines, (std::vector<std::string>{"W sees P Count=42"}));
}

TEST_F(ObjectTemplateTest, EachInstanceIsAFreshTreeWithItsOwnReferences) {
    auto tpl = store().Load<ObjectTemplate>("Probes/AllFields");
    // Taken before the Holder is created, which is why the sum below adds 1 for it.
    const size_t before = scene().ObjectCount();
    SceneObject& parent = scene().CreateObject("Holder");
    SceneObject& first = tpl->Instantiate(scene(), &parent.GetNode());
    SceneObject& second = tpl->Instantiate(scene());
    EXPECT_EQ(scene().ObjectCount(), before + 1 + 2 * tpl->ObjectCount());
    // The root, Panel, Buddy, Route, Route/A and Route/B. Two instances and the Holder thus add 1
    // + 2 * 6 = 13 objects.
    EXPECT_EQ(tpl->ObjectCount(), 6u);
    EXPECT_EQ(first.GetNode().Parent(), &parent.GetNode());
    EXPECT_EQ(second.GetNode().Parent(), nullptr);
    EXPECT_EQ(first.GetNode().LocalPosition(), second.GetNode().LocalPosition()) << "local placement kept";
    // The reference is resolved inside the instance's own tree, so the two copies do not point
    // into each other.
    EXPECT_EQ(second.GetComponent<Probe>()->Target.Get(), second.GetNode().Find("Route/B"));
    EXPECT_NE(first.GetComponent<Probe>()->Target.Get(), second.GetComponent<Probe>()->Target.Get());
}

TEST_F(ObjectTemplateTest, NestedTemplatesTakeOverridesAndKeepTheirOwnReferences) {
    SceneObject& level = instantiate("Levels/Nested");
    Node& root = level.GetNode();
    Node* e1 = root.Find("E1");
    Node* e2 = root.Find("E2");
    ASSERT_TRUE(e1 && e2);
    EXPECT_EQ(e1->LocalPosition(), Vec3(-2, 0, 5));
    EXPECT_EQ(e2->LocalPosition(), Vec3(2, 0, 5));

    // Untouched copy: the values of both nested files, references inside each copy.
    Probe* enemy1 = e1->GetComponent<Probe>();
    Probe* gun1 = e1->Find("Gun")->GetComponent<Probe>();
    EXPECT_EQ(enemy1->Count, 3);
    // Two includes are at work: the level nests the enemy, and the enemy nests the gun. The
    // enemy's reference still reaches a node inside its own gun.
    EXPECT_EQ(enemy1->Target.Get(), e1->Find("Gun/Muzzle"));
    EXPECT_EQ(enemy1->Buddy.Get(), gun1);
    EXPECT_EQ(gun1->Label, "gun");
    EXPECT_EQ(gun1->Target.Get(), e1->Find("Gun/Muzzle"));
    EXPECT_EQ(e1->Find("Gun")->LocalPosition(), Vec3(0, 1, 0));

    // Overridden copy.
    Probe* enemy2 = e2->GetComponent<Probe>();
    Probe* gun2 = e2->Find("Gun")->GetComponent<Probe>();
    EXPECT_EQ(enemy2->Count, 30);
    EXPECT_EQ(enemy2->Target.Get(), e2->Find("Gun/Muzzle")) << "fields not overridden keep the nested value";
    EXPECT_EQ(enemy2->Buddy.Get(), gun2);
    EXPECT_EQ(gun2->Label, "big gun");
    EXPECT_EQ(gun2->Count, 1);
    // The override is written in the level file, so its path starts at the level's root and can
    // reach into the sibling E1.
    EXPECT_EQ(gun2->Target.Get(), e1->Find("Gun")) << "override paths are the outer template's";
    Node* muzzle2 = e2->Find("Gun/Muzzle");
    EXPECT_FALSE(muzzle2->Owner().ActiveSelf());
    EXPECT_EQ(muzzle2->LocalPosition(), Vec3(0, 0, 2));
    // Overriding E2 must not touch the other copy made from the same template.
    EXPECT_TRUE(e1->Find("Gun/Muzzle")->Owner().ActiveSelf());

    // Additions on the nested root.
    ASSERT_EQ(e2->ChildCount(), 2u);
    // Added children come after those of the nested template, so Extra has index 1.
    EXPECT_EQ(e2->Child(1).Name(), "Extra");
    EXPECT_NE(e2->GetComponent<Watcher>(), nullptr);
    // One line only: the watcher was added to E2 alone, and E1 has none to write another.
    EXPECT_EQ(scene().Service<TestJournal>().Lines, (std::vector<std::string>{"E2 sees Gun Count=1"}));
}

TEST_F(ObjectTemplateTest, AnInstanceThatCannotBeBuiltLeavesNothingBehind) {
    auto tpl = store().Load<ObjectTemplate>("Levels/Fragile");
    SceneObject& parent = scene().CreateObject("Parent");
    // Counted after Parent exists, so the failed instance must leave exactly this number.
    const size_t before = scene().ObjectCount();
    // Loading succeeded above; the failure arises only while the instance is being built, when
    // some objects may already hang under the parent.
    EXPECT_THROW(tpl->Instantiate(scene(), &parent.GetNode()), std::runtime_error);
    EXPECT_EQ(scene().ObjectCount(), before);
    EXPECT_EQ(parent.GetNode().ChildCount(), 0u);
    EXPECT_EQ(scene().FindService<TestJournal>(), nullptr) << "no creation callback ran";
    // Another frame is run and the count taken again, so that work put off until then cannot
    // change the outcome unnoticed.
    mRun.Frames(1);
    EXPECT_EQ(scene().ObjectCount(), before);
}
