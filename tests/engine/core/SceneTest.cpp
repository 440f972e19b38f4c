/*
 * Checks a scene's component lookup, deferred destruction, handles, copying, unloading and clock.
 * Tests build a small tree in a fresh runner, act on it, and run a frame where the effect is due
 * only at the frame's end. Two probe components, one derived from the other, supply the inherited
 * and reference fields that lookup and copying are tried on.
 */
#include "engine/core/Scene.h"
#include "engine/core/Fields.h"
#include "tests/common/Recorder.h"
#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

#include <unordered_map>

namespace {

struct Base : Component {
    int Value = 1;
    static void Reflect(Fields& f) { f.Add("Value", &Base::Value); }
};
// Holds the reference shapes a copy must handle: a node, a component by its base class, and a list
// of nodes.
struct Derived : Base {
    Handle<Node> Target;
    Handle<Base> Buddy;
    std::vector<Handle<Node>> Route;
    static void Reflect(Fields& f) {
        // Base fields are listed only through this call; without it Value would be missing from
        // the derived class's fields.
        Base::Reflect(f);
        f.Add("Target", &Derived::Target);
        f.Add("Buddy", &Derived::Buddy);
        f.Add("Route", &Derived::Route);
    }
};
// Several tests call this in one process, so repeating the same name, type and registrant has to
// be accepted.
void RegisterProbes() {
    ComponentRegistry::Register<Base>("Base", "tests/core");
    ComponentRegistry::Register<Derived>("Derived", "tests/core");
}

TEST(SceneObject, LookupByBaseClassFindsDerivedComponents) {
    RegisterProbes();
    SceneRunner run;
    auto& root = run.scene().CreateObject("Root");
    auto& child = run.scene().CreateObject("Child", &root.GetNode());
    auto& grandchild = run.scene().CreateObject("Grandchild", &child.GetNode());
    auto& d = grandchild.AddComponent<Derived>();
    EXPECT_EQ(grandchild.GetComponent<Base>(), &d);
    EXPECT_EQ(root.GetComponentInChildren<Base>(), &d);
    // The search towards the parents begins with the object itself.
    EXPECT_EQ(grandchild.GetComponentInParent<Derived>(), &d);
    EXPECT_EQ(root.GetComponent<Base>(), nullptr);
    // The grandchild's own flag is untouched; it is skipped because an ancestor is inactive, and
    // found again when inactive ones are asked for.
    child.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Base>(), nullptr) << "inactive children are skipped";
    EXPECT_EQ(root.GetComponentInChildren<Base>(true), &d);
}

TEST(SceneObject, LookupSeesComponentsAddedAfterAnEarlierLookup) {
    SceneRunner run;
    auto& object = run.scene().CreateObject("Object");
    // These misses are deliberate: adding one Derived must undo the remembered miss for its own
    // type and for its base.
    EXPECT_EQ(object.GetComponent<Base>(), nullptr);
    EXPECT_EQ(object.GetComponent<Derived>(), nullptr);
    auto& d = object.AddComponent<Derived>();
    EXPECT_EQ(object.GetComponent<Derived>(), &d) << "a remembered miss is forgotten on adding";
    EXPECT_EQ(object.GetComponent<Base>(), &d);
    object.AddComponent<Base>();
    // The later component matches Base exactly, but the order of adding decides.
    EXPECT_EQ(object.GetComponent<Base>(), &d) << "still the first one";
}

TEST(Scene, DestroyTakesChildrenAndKillsHandlesAtTheEndOfTheFrame) {
    RegisterProbes();
    SceneRunner run;
    auto& root = run.scene().CreateObject("Root");
    auto& child = run.scene().CreateObject("Child", &root.GetNode());
    auto& c = child.AddComponent<Base>();
    Handle<SceneObject> hRoot(root);
    Handle<Node> hChild(child.GetNode());
    Handle<Base> hComp(c);
    run.scene().Destroy(root);
    EXPECT_TRUE(hRoot.IsAlive()) << "destroy is deferred";
    // Marked at once, while the handles stay alive until the frame ends.
    EXPECT_TRUE(root.IsDestroying());
    run.Frames(1);
    EXPECT_FALSE(hRoot.IsAlive());
    EXPECT_FALSE(hChild.IsAlive());
    EXPECT_FALSE(hComp.IsAlive());
    // Using a dead handle throws instead of reaching the component that is gone. The cast discards
    // the unused value.
    EXPECT_THROW((void)hComp->Value, DeadHandleError);
    EXPECT_EQ(run.scene().ObjectCount(), 0u);
}

TEST(Scene, ObjectsCreatedCountsEveryCreationAndCopyAndNeverGoesDown) {
    SceneRunner run;
    Scene& scene = run.scene();
    auto& root = scene.CreateObject("Root");
    scene.CreateObject("Child", &root.GetNode());
    EXPECT_EQ(scene.ObjectsCreated(), 2u);
    scene.Instantiate(root); // the copy's tree: two more
    EXPECT_EQ(scene.ObjectsCreated(), 4u);
    scene.Destroy(root);
    run.Frames(1);
    // Four were made and the original pair is gone, so two remain while the running total stays at
    // 4.
    EXPECT_EQ(scene.ObjectCount(), 2u);
    EXPECT_EQ(scene.ObjectsCreated(), 4u) << "a frame that made and destroyed one object each is not steady";
}

TEST(Scene, HandlesCompareByIdentityAndServeAsKeys) {
    SceneRunner run;
    auto& a = run.scene().CreateObject("A");
    auto& b = run.scene().CreateObject("B");
    // Lookups below use newly made handles, so equality and hash must depend on the node and not
    // on the handle instance.
    std::unordered_map<Handle<Node>, int> map{{Handle<Node>(a.GetNode()), 1}, {Handle<Node>(b.GetNode()), 2}};
    EXPECT_EQ(map.at(Handle<Node>(a.GetNode())), 1);
    EXPECT_NE(Handle<Node>(a.GetNode()), Handle<Node>(b.GetNode()));
    // Takes effect without a frame, so A's slots can be free before C is created.
    run.scene().DestroyImmediate(a);
    auto& c = run.scene().CreateObject("C"); // may reuse A's slots
    EXPECT_FALSE(map.begin()->first == Handle<Node>(c.GetNode()) && map.begin()->second == 1);
    // A's dead handle is still a key in the map, but must not match C even if C took over its
    // slot.
    EXPECT_EQ(map.count(Handle<Node>(c.GetNode())), 0u);
}

TEST(Scene, InstantiateCopiesFieldsAndPointsInternalReferencesIntoTheCopy) {
    RegisterProbes();
    SceneRunner run;
    auto& root = run.scene().CreateObject("Enemy");
    auto& p1 = run.scene().CreateObject("P1", &root.GetNode());
    auto& p2 = run.scene().CreateObject("P2", &root.GetNode());
    // Has no parent, so it lies outside the copied tree and a reference to it must stay unchanged.
    auto& outside = run.scene().CreateObject("Outside");
    p2.SetActive(false);
    p1.GetNode().SetLocalPosition({1, 2, 3});
    auto& d = root.AddComponent<Derived>();
    auto& buddy = p1.AddComponent<Base>();
    // 7 and the 42 below differ from the default of 1, so a field that was not copied would show.
    buddy.Value = 7;
    d.Value = 42;
    d.Target = Handle<Node>(outside.GetNode());
    d.Buddy = Handle<Base>(buddy);
    // One entry points to the inactive child, which has to be copied and remapped like the active
    // one.
    d.Route = {Handle<Node>(p1.GetNode()), Handle<Node>(p2.GetNode())};

    SceneObject& copy = run.scene().Instantiate(root);
    auto* dc = copy.GetComponent<Derived>();
    ASSERT_NE(dc, nullptr);
    EXPECT_NE(dc, &d);
    EXPECT_EQ(dc->Value, 42);
    EXPECT_EQ(dc->Target.Get(), &outside.GetNode()) << "references outside the tree stay";
    // Finds the copied children by path, independently of the handles, to give the checks below
    // their expected targets.
    Node* cp1 = copy.GetNode().Find("P1");
    Node* cp2 = copy.GetNode().Find("P2");
    ASSERT_TRUE(cp1 && cp2);
    // A handle still pointing to the original P1 would read the same Value, so identity is checked
    // first.
    EXPECT_EQ(dc->Buddy.Get(), cp1->GetComponent<Base>());
    EXPECT_EQ(dc->Buddy->Value, 7);
    ASSERT_EQ(dc->Route.size(), 2u);
    EXPECT_EQ(dc->Route[0].Get(), cp1);
    EXPECT_EQ(dc->Route[1].Get(), cp2);
    EXPECT_FALSE(cp2->Owner().ActiveSelf());
    EXPECT_EQ(cp1->LocalPosition(), Vec3(1, 2, 3));
}

TEST(Scene, UnloadAllKeepsMarkedObjects) {
    RegisterProbes();
    SceneRunner run;
    auto& keep = run.scene().CreateObject("Keep");
    keep.SetKeepAcrossLoads();
    run.scene().CreateObject("Level");
    run.scene().UnloadAll();
    // Lets the removal finish before the roots are counted.
    run.Frames(1);
    ASSERT_EQ(run.scene().Roots().size(), 1u);
    EXPECT_EQ(run.scene().Roots()[0]->Name(), "Keep");
}

TEST(Scene, TimeScaleZeroFreezesFrameTimeButNotRealTime) {
    SceneRunner run;
    run.scene().GetClock().SetTimeScale(0);
    run.Frames(60);
    EXPECT_EQ(run.scene().GetClock().DeltaTime(), 0.0f);
    // 60 frames of a sixtieth of a second make 1 s of real time, while game time stands still.
    EXPECT_NEAR(run.scene().GetClock().RealTime(), 1.0f, 1e-4f);
    EXPECT_EQ(run.scene().GetClock().GameTime(), 0.0f);
}

TEST(Scene, FixedStepsFollowGameTime) {
    SceneRunner run;
    run.Frames(60); // 1 s at 0.02 s a step
    // About 50 steps are due. The tolerance is just over one step, as rounding may leave the last
    // one pending.
    EXPECT_NEAR(run.scene().GetClock().PhysicsTime(), 1.0f, 0.021f);
    // With a step of zero, physics time advances by the length of the frame itself.
    run.scene().GetClock().SetFixedStep(0);
    const float before = run.scene().GetClock().PhysicsTime();
    run.Frames(1);
    EXPECT_NEAR(run.scene().GetClock().PhysicsTime() - before, SceneRunner::kFrame, 1e-6f);
}

} // namespace
