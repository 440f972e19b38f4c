/*
 * Checks how colliders and rigid bodies on scene objects become bodies of the physics world, and
 * how contacts and ray hits find their way back to the objects. A fixture builds a scene of
 * spheres, whose Recorders write their callbacks to a shared journal. Each frame advances physics
 * by one step, after which the contact lines are picked from the journal and compared with the
 * expected ones. Changes to nodes and components are made between steps. Spacing decides the
 * outcome: two default spheres, of radius 0.5, touch when their centres are less than 1 apart.
 */
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include "tests/common/Recorder.h"
#include "tests/common/SceneRunner.h"
#include "tests/common/TexturedBox.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Deactivates its own object on any contact, as a pooled shot does.
class DeactivateOnContact : public Component {
public:
    // Both kinds of contact are handled, so it works whether or not a trigger is involved.
    void OnTriggerBegin(Node&) override { GetSceneObject().SetActive(false); }
    void OnCollisionBegin(Node&) override { GetSceneObject().SetActive(false); }
};

class ThrowOnContact : public Component {
public:
    void OnTriggerBegin(Node&) override { throw std::runtime_error("contact failed"); }
};

// Members are destroyed in reverse order, so Events must stay declared before Run: the Recorders
// write to it through a pointer.
struct PhysicsScene {
    Journal Events; // outlives the scene, whose teardown still records
    SceneRunner Run;

    PhysicsScene() { Run.scene().GetClock().SetFixedStep(0); } // one step per frame

    /// A sphere with a Recorder; `moving` adds a Rigidbody.
    SceneObject& Ball(const char* name, const Vec3& position, bool moving = true, bool trigger = false,
                      Node* parent = nullptr) {
        SceneObject& o = Run.scene().CreateObject(name, parent);
        o.GetNode().SetLocalPosition(position);
        // Without one the collider is static and does not pair with other static ones.
        if (moving) o.AddComponent<Rigidbody>();
        o.AddComponent<SphereCollider>().IsTrigger = trigger;
        // Components hear of a contact in the order they were added, so whatever a test adds later
        // comes after this one. With an empty tag the lines start with the object's name.
        o.AddComponent<Recorder>(&Events, "");
        return o;
    }

    /// Contact lines of the frames run, in order.
    Journal Step(int frames = 1) {
        // Drops earlier lines, such as those from set-up, so the result covers these frames alone.
        Events.clear();
        Run.Frames(frames);
        Journal contacts;
        for (const std::string& e : Events) {
            // Other callbacks are recorded too. A contact line reads receiver, kind, other object,
            // as in "A:trigger:B".
            if (e.find(":trigger:") != std::string::npos || e.find(":collision:") != std::string::npos)
                contacts.push_back(e);
        }
        return contacts;
    }
};

} // namespace

TEST(Physics, DeliversEachNewPairToBothObjectsInCreationOrder) {
    PhysicsScene s;
    s.Ball("A", {0, 0, 0});
    s.Ball("B", {0.8f, 0, 0}, true, true);
    s.Ball("C", {-0.8f, 0, 0});
    s.Ball("Far", {10, 0, 0});

    // A is 0.8 from both B and C, which are 1.6 apart and do not touch. The pair with B comes
    // first because B is older than C, and A, the oldest, is told first in both.
    EXPECT_EQ(s.Step(), (Journal{"A:trigger:B", "B:trigger:A", "A:collision:C", "C:collision:A"}));
    EXPECT_TRUE(s.Step(5).empty()) << "pairs in touch are not reported again";
}

TEST(Physics, BodiesFollowTheirNodesAndParents) {
    PhysicsScene s;
    SceneObject& parent = s.Run.scene().CreateObject("Parent");
    s.Ball("Child", {0, 0, 0}, true, false, &parent.GetNode());
    // At 1.4 the probe is beyond the 0.5 + 0.5 the spheres reach at first, but within the 1 + 0.5
    // they reach once the parent is scaled.
    SceneObject& probe = s.Ball("Probe", {1.4f, 0, 0}, false);
    EXPECT_TRUE(s.Step().empty());

    parent.GetNode().SetLocalScale({2, 2, 2}); // radius 1 now
    EXPECT_EQ(s.Step(), (Journal{"Child:collision:Probe", "Probe:collision:Child"}));

    // Parts the pair, so that the parent's move below makes a new touch: 4 and 5 are 1 apart,
    // within the reach of 1.5.
    probe.GetNode().SetPosition({5, 0, 0});
    EXPECT_TRUE(s.Step().empty());
    parent.GetNode().SetPosition({4, 0, 0});
    EXPECT_EQ(s.Step(), (Journal{"Child:collision:Probe", "Probe:collision:Child"}));
}

TEST(Physics, StaticCollidersMeetOnlyOnceOneGetsARigidbody) {
    PhysicsScene s;
    SceneObject& wall = s.Ball("Wall", {0, 0, 0}, false);
    s.Ball("Door", {0.5f, 0, 0}, false);
    EXPECT_TRUE(s.Step().empty());
    EXPECT_TRUE(wall.GetComponent<Collider>()->IsStatic());

    wall.AddComponent<Rigidbody>();
    // The component answers at once, while the pair shows up at the next step.
    EXPECT_FALSE(wall.GetComponent<Collider>()->IsStatic());
    EXPECT_EQ(s.Step(), (Journal{"Door:collision:Wall", "Wall:collision:Door"}))
        << "the wall's new body is younger than the door's";
}

TEST(Physics, InactiveObjectsLeaveTheWorldAndReenterAsNew) {
    PhysicsScene s;
    s.Ball("A", {0, 0, 0});
    SceneObject& b = s.Ball("B", {0.5f, 0, 0});
    EXPECT_EQ(s.Step().size(), 2u);

    // Being away ends the touch, so the return below is reported as a new pair although B has not
    // moved.
    b.SetActive(false);
    EXPECT_TRUE(s.Step(3).empty());
    EXPECT_FALSE(Physics::Raycast({0.5f, 5, 0}, Vec3::Down())->HitNode.Get() == &b.GetNode());

    b.SetActive(true);
    EXPECT_EQ(s.Step(), (Journal{"A:collision:B", "B:collision:A"}));

    b.GetComponent<Collider>()->SetEnabled(false);
    EXPECT_TRUE(s.Step().empty());
    b.GetComponent<Collider>()->SetEnabled(true);
    EXPECT_EQ(s.Step().size(), 2u);
}

TEST(Physics, AnObjectDeactivatedByAContactGetsNoMoreContactsThatStep) {
    PhysicsScene s;
    SceneObject& shot = s.Run.scene().CreateObject("Shot");
    shot.AddComponent<Rigidbody>();
    shot.AddComponent<SphereCollider>().IsTrigger = true;
    shot.AddComponent<DeactivateOnContact>();
    shot.AddComponent<Recorder>(&s.Events, ""); // comes after the deactivation: never sees the contact
    s.Ball("Enemy1", {0.8f, 0, 0});
    s.Ball("Enemy2", {-0.8f, 0, 0});

    // The deactivation happens in the middle of the first pair: Shot, the older object, is told
    // first, and Enemy1 still gets its half.
    EXPECT_EQ(s.Step(), (Journal{"Enemy1:trigger:Shot"})) << "the shot's later pair with Enemy2 is dropped";
    EXPECT_FALSE(shot.ActiveSelf());
    EXPECT_TRUE(s.Step(3).empty());
}

TEST(Physics, AThrowingContactHandlerIsLoggedAndDeliveryGoesOn) {
    LogCapture log;
    PhysicsScene s;
    SceneObject& a = s.Ball("A", {0, 0, 0}, true, true);
    // Sits between the two Recorders of A, so the line from A2 shows that components after the
    // throwing one are still called.
    a.AddComponent<ThrowOnContact>();
    a.AddComponent<Recorder>(&s.Events, "A2");
    s.Ball("B", {0.5f, 0, 0});

    EXPECT_EQ(s.Step(), (Journal{"A:trigger:B", "A2:trigger:B", "B:trigger:A"}));
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
}

TEST(Physics, LayersThatIgnoreEachOtherNeverPair) {
    constexpr int Figures = 1, Shots = 2, Enemies = 3;
    PhysicsScene s;
    Physics::Get().IgnoreLayerCollision(Figures, Shots);
    EXPECT_TRUE(Physics::Get().IsLayerCollisionIgnored(Shots, Figures));
    s.Ball("Figure", {0, 0, 0}).GetComponent<Collider>()->Layer = Figures;
    s.Ball("Shot", {0.5f, 0, 0}, true, true).GetComponent<Collider>()->Layer = Shots;
    s.Ball("Enemy", {1.2f, 0, 0}).GetComponent<Collider>()->Layer = Enemies; // clear of the figure

    // Shot overlaps both others, 0.5 from Figure and 0.7 from Enemy, so the layers alone keep it
    // from pairing with Figure.
    EXPECT_EQ(s.Step(), (Journal{"Shot:trigger:Enemy", "Enemy:trigger:Shot"}));

    // Figure and Shot lie nearer on this ray; the mask has one bit per layer and lets Enemy alone
    // through.
    const std::optional<RaycastHit> hit = Physics::Raycast({-5, 0, 0}, Vec3::Right(), 100, 1u << Enemies);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->HitNode.Get()->Name(), "Enemy");

    Physics::Get().IgnoreLayerCollision(Figures, Shots, false);
    // Shot and Enemy are still in touch, so the pair that was ignored is the one new touch.
    EXPECT_EQ(s.Step(), (Journal{"Figure:trigger:Shot", "Shot:trigger:Figure"}));
}

TEST(Physics, FieldsChangedAtRunTimeApplyAtTheNextStep) {
    PhysicsScene s;
    SceneObject& a = s.Ball("A", {0, 0, 0});
    s.Ball("B", {1.5f, 0, 0});
    EXPECT_TRUE(s.Step().empty());

    auto* sphere = a.GetComponent<SphereCollider>();
    // 1.2 + 0.5 = 1.7 now spans the distance of 1.5, which 0.5 + 0.5 did not.
    sphere->Radius = 1.2f;
    sphere->IsTrigger = true;
    EXPECT_EQ(s.Step(), (Journal{"A:trigger:B", "B:trigger:A"}));
}

TEST(Physics, RaycastReportsTheNodeAndTextureCoordinateOfAMesh) {
    PhysicsScene s;
    SceneObject& wall = s.Run.scene().CreateObject("Wall");
    wall.GetNode().SetPosition({10, 0, 0});
    wall.GetNode().SetLocalScale({2, 1, 1});
    wall.AddComponent<MeshCollider>().SharedMesh = MakeTexturedBox();
    SceneObject& holder = s.Run.scene().CreateObject("Holder");
    SceneObject& part = s.Run.scene().CreateObject("Part", &holder.GetNode());
    part.GetNode().SetLocalPosition({0, 0, 20});
    part.AddComponent<BoxCollider>().Size = {2, 2, 2};
    s.Step(); // fields set after the colliders were enabled reach the world at the fixed step

    // The wall is twice as wide as its mesh, so the ray meets it at (10.5 - 10) / 2 = 0.25 in mesh
    // space. That gives u = 0.25 + 0.5 and v = -0.1 + 0.5, and the face at z = 0.5 is 4.5 away.
    const std::optional<RaycastHit> hit = Physics::Raycast({10.5f, -0.1f, 5}, Vec3::Back(), 10);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->HitNode.Get(), &wall.GetNode());
    EXPECT_EQ(hit->HitCollider.Get(), wall.GetComponent<Collider>());
    EXPECT_NEAR(hit->TextureCoord.x, 0.75f, 1e-4f);
    EXPECT_NEAR(hit->TextureCoord.y, 0.4f, 1e-4f);
    EXPECT_NEAR(hit->Distance, 4.5f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({10.5f, -0.1f, 5}, Vec3::Back(), 4).has_value());

    const std::optional<RaycastHit> child = Physics::Raycast({0, 0, 30}, Vec3::Back());
    ASSERT_TRUE(child.has_value());
    EXPECT_EQ(child->HitNode.Get(), &part.GetNode()) << "the collider's own node, not its parent";
    // Size is the full edge length, so the near face is at 20 + 1 = 21, and 30 - 21 = 9.
    EXPECT_NEAR(child->Distance, 9.0f, 1e-4f);

    // Moves reach ray casts at the next fixed step, or at once through SyncTransforms.
    holder.GetNode().SetPosition({0, 0, 5});
    EXPECT_NEAR(Physics::Raycast({0, 0, 30}, Vec3::Back())->Distance, 9.0f, 1e-4f);
    Physics::Get().SyncTransforms();
    // The part went along with its parent to z = 25, so its face is now at 26.
    EXPECT_NEAR(Physics::Raycast({0, 0, 30}, Vec3::Back())->Distance, 4.0f, 1e-4f);
}

TEST(Physics, AnInvalidMeshIsLoggedWithItsObjectAndTouchesNothing) {
    LogCapture log;
    PhysicsScene s;
    auto broken = std::make_shared<CollisionMesh>(*MakeTexturedBox());
    broken->Indices[4] = 24;
    SceneObject& wall = s.Run.scene().CreateObject("Wall");
    wall.AddComponent<MeshCollider>().SharedMesh = broken;
    s.Ball("A", {0.5f, 0, 0});
    EXPECT_TRUE(s.Step().empty());
    // The collider puts its object and field in front of the text from Validate.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "MeshCollider on 'Wall': SharedMesh: Indices[4]: 24 is out of range (24 positions); "
                  "it touches nothing"}));
}

TEST(Physics, CollidersAreRegisteredForTemplatesAndCopiedByInstantiate) {
    struct Expect {
        const char* Type;
        std::vector<const char*> Fields;
    };
    const Expect types[] = {
        {"SphereCollider", {"IsTrigger", "Center", "Layer", "Radius"}},
        {"BoxCollider", {"IsTrigger", "Center", "Layer", "Size"}},
        {"CapsuleCollider", {"IsTrigger", "Center", "Layer", "Radius", "Height"}},
        {"MeshCollider", {"IsTrigger", "Center", "Layer", "SharedMesh"}},
        {"Rigidbody", {"UseGravity", "IsKinematic"}},
    };
    for (const Expect& t : types) {
        const ComponentType* type = ComponentRegistry::Find(t.Type);
        ASSERT_NE(type, nullptr) << t.Type;
        EXPECT_TRUE(type->CanCreate()) << t.Type;
        for (const char* field : t.Fields)
            EXPECT_NE(type->FindField(field), nullptr) << t.Type << "." << field;
    }

    PhysicsScene s;
    SceneObject& original = s.Run.scene().CreateObject("Shot");
    original.SetActive(false);
    original.AddComponent<Rigidbody>();
    auto& sphere = original.AddComponent<SphereCollider>();
    sphere.Radius = 2;
    sphere.IsTrigger = true;
    SceneObject& copy = s.Run.scene().Instantiate(original);
    copy.AddComponent<Recorder>(&s.Events, "");
    copy.SetActive(true);
    // Within reach only if the radius was copied: 2 + 0.5 = 2.5, against 1 for two default
    // spheres. The trigger lines show that the flag was copied as well.
    s.Ball("Target", {2.3f, 0, 0});
    EXPECT_EQ(s.Step(), (Journal{"Shot:trigger:Target", "Target:trigger:Shot"}));
    EXPECT_EQ(Physics::Get().ColliderCount(), 2u) << "the inactive original never entered the world";
}

TEST(Physics, DestroyedObjectsTakeTheirBodiesAlong) {
    PhysicsScene s;
    SceneObject& a = s.Ball("A", {0, 0, 0});
    SceneObject& b = s.Ball("B", {10, 0, 0});
    s.Step();
    // Both ways of destroying an object must release its body by the end of the next step.
    s.Run.scene().Destroy(a);
    s.Run.scene().DestroyImmediate(b);
    s.Step();
    EXPECT_EQ(Physics::Get().ColliderCount(), 0u);
    EXPECT_EQ(Physics::Get().World().BodyCount(), 0u);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vec3::Down()).has_value());
}
