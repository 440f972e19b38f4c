/*
 * Tests the placement and the hierarchy of nodes in a scene: facing, parenting, world matrices,
 * change versions and sibling order. Each test builds its own scene through SceneRunner, moves
 * nodes through their setters and reads back derived values. The matrix and version tests read
 * between changes on purpose, because a value kept from an earlier read must not outlive a change
 * further up the chain.
 */
#include "engine/core/Scene.h"
#include "tests/common/ExpectNear.h"
#include "tests/common/SceneRunner.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

TEST(Node, SetForwardFacesEachAxisAndStaysValidStraightUpOrDown) {
    SceneRunner run;
    Node& n = run.scene().CreateObject("N").GetNode();
    const Vec3 dirs[] = {Vec3::Forward(), Vec3::Back(), Vec3::Right(), Vec3::Left(),
                         Vec3::Up(),      Vec3::Down(), Vec3(1, 0, 1), Vec3(0.2f, -3, 0.1f)};
    for (const Vec3& d : dirs) {
        // The direction is passed at three times its length or more, as the setter must not depend
        // on a unit vector.
        n.SetForward(d * 3.0f);
        ExpectNear(n.Forward(), d.Normalized());
        const Quat q = n.Rotation();
        // Facing straight up or down leaves no sideways direction to derive from world up, which
        // is where a zero-length cross product would turn into NaN.
        EXPECT_FALSE(std::isnan(q.w) || std::isnan(q.x)) << "facing " << d.x << "," << d.y << "," << d.z;
        EXPECT_NEAR(Vec3::Dot(n.Forward(), n.Right()), 0.0f, 1e-4f);
        // Near the vertical, world up no longer settles the roll, so those directions are exempt.
        // The last one has a normalized y of about -0.997 and is skipped too; (1, 0, 1) has 0 and
        // is checked.
        if (std::fabs(d.Normalized().y) < 0.99f) {
            EXPECT_GT(n.Up().y, 0.0f) << "world up kept";
        }
    }
}

// Right is set first so that an unchanged rotation can be told from a reset to the default.
TEST(Node, ZeroForwardLeavesRotationUnchanged) {
    SceneRunner run;
    Node& n = run.scene().CreateObject("N").GetNode();
    n.SetForward(Vec3::Right());
    n.SetForward(Vec3::Zero());
    ExpectNear(n.Forward(), Vec3::Right());
}

TEST(Node, ParentingKeepsWorldOrLocalPlacement) {
    SceneRunner run;
    Node& parent = run.scene().CreateObject("P").GetNode();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    Node& a = run.scene().CreateObject("A").GetNode();
    a.SetPosition({0, 0, 5});
    // With true the world position stays and the local one is recomputed; with false, as for B
    // below, the local position stays and the world one follows the parent. B's local z of 5
    // becomes 5 along +x from the parent's x of 10, so 15.
    a.SetParent(&parent, true);
    ExpectNear(a.Position(), {0, 0, 5});
    Node& b = run.scene().CreateObject("B").GetNode();
    b.SetLocalPosition({0, 0, 5});
    b.SetParent(&parent, false);
    ExpectNear(b.LocalPosition(), {0, 0, 5});
    ExpectNear(b.Position(), {15, 0, 0}); // forward of a yaw of 90 is +x
}

TEST(Node, WorldMatrixIsTheProductOfTheChainAfterEveryKindOfChange) {
    SceneRunner run;
    Node& a = run.scene().CreateObject("A").GetNode();
    Node& b = run.scene().CreateObject("B", &a).GetNode();
    Node& c = run.scene().CreateObject("C", &b).GetNode();
    // Rebuilds a node's own matrix from its local values: scale first, then rotation, then
    // translation.
    const auto local = [](const Node& n) {
        return glm::translate(glm::mat4(1.0f), glm::vec3(n.LocalPosition())) *
               glm::mat4_cast(n.LocalRotation()) * glm::scale(glm::mat4(1.0f), glm::vec3(n.LocalScale()));
    };
    // The comparison is exact, without a tolerance, so the product here has to be formed in the
    // same order as the node forms it, from the root down.
    const auto expectChain = [&](const char* after) {
        EXPECT_EQ(c.LocalToWorld(), local(a) * local(b) * local(c)) << after;
        EXPECT_EQ(b.LocalToWorld(), local(a) * local(b)) << after;
    };
    c.SetLocalPosition({0.3f, -1.7f, 2.0f});
    c.SetLocalEulerAngles({10, 20, 30});
    b.SetLocalScale({2, 0.5f, 1.5f});
    // This read comes before the later changes so that they meet matrices which were already
    // computed.
    expectChain("first read");
    a.SetLocalEulerAngles({0, 73, 0}); // the grandparent only: the cached children must follow
    expectChain("grandparent turned");
    b.SetLocalPosition({-4, 1, 9});
    expectChain("parent moved");
    Node& d = run.scene().CreateObject("D").GetNode();
    d.SetLocalPosition({5, 5, 5});
    // The local placement of B is kept, so only the first factor of the product changes, from A to
    // D.
    b.SetParent(&d, false);
    EXPECT_EQ(c.LocalToWorld(), local(d) * local(b) * local(c)) << "re-parented";
}

TEST(Node, PlacementVersionMovesWithOwnAndAncestorsChangesOnly) {
    SceneRunner run;
    Node& root = run.scene().CreateObject("Root").GetNode();
    Node& child = run.scene().CreateObject("Child", &root).GetNode();
    Node& sibling = run.scene().CreateObject("Sibling", &root).GetNode();
    Node& other = run.scene().CreateObject("Other").GetNode();
    // Only a difference between two readings has a meaning here; the number itself is not checked.
    uint64_t seen = child.PlacementVersion();
    // Moves the baseline along with each call, so each check covers just the changes since the one
    // before.
    const auto moved = [&] {
        const uint64_t now = child.PlacementVersion();
        const bool changed = now != seen;
        seen = now;
        return changed;
    };
    child.SetLocalPosition({1, 0, 0});
    EXPECT_TRUE(moved()) << "own change";
    root.SetLocalEulerAngles({0, 45, 0});
    EXPECT_TRUE(moved()) << "parent change";
    // The child was read after the turn, so this second change must raise its version again.
    root.SetLocalScale({2, 2, 2});
    EXPECT_TRUE(moved()) << "a second parent change in a row";
    sibling.SetLocalPosition({3, 0, 0});
    other.SetLocalPosition({3, 0, 0});
    EXPECT_FALSE(moved()) << "a sibling's or a stranger's change";
    child.SetParent(&other);
    EXPECT_TRUE(moved()) << "new parent";
    // The child now hangs from Other, so its former parent must have no effect on it.
    root.SetLocalPosition({9, 9, 9});
    EXPECT_FALSE(moved()) << "the old parent no longer counts";
}

TEST(Node, RotateAboutOwnForwardAxis) {
    SceneRunner run;
    Node& n = run.scene().CreateObject("N").GetNode();
    // A quarter turn about +z takes up to left, which fixes the sign of positive angles.
    n.Rotate(Vec3::Forward(), 90);
    ExpectNear(n.Up(), Vec3::Left());
    ExpectNear(n.Forward(), Vec3::Forward());
}

TEST(Node, ChildrenKeepOrderAndAreFoundByPath) {
    SceneRunner run;
    Node& root = run.scene().CreateObject("Root").GetNode();
    Node& a = run.scene().CreateObject("A", &root).GetNode();
    Node& b = run.scene().CreateObject("B", &root).GetNode();
    Node& c = run.scene().CreateObject("C", &b).GetNode();
    // Paths start below the node they are asked from: Root itself is not part of "B/C", and
    // PathFrom gives the same form back.
    EXPECT_EQ(root.Find("B/C"), &c);
    EXPECT_EQ(root.Find("B/X"), nullptr);
    EXPECT_EQ(b.SiblingIndex(), 1);
    b.SetAsFirstSibling();
    EXPECT_EQ(&root.Child(0), &b);
    EXPECT_EQ(&root.Child(1), &a);
    a.SetSiblingIndex(0);
    EXPECT_EQ(a.SiblingIndex(), 0);
    EXPECT_EQ(c.PathFrom(root), "B/C");
}

// Under Root the order goes from 0 1 2 3 4 5 to 0 4 1 2 3 5, then 4 1 2 3 5 0, then 5 4 1 2 3 0.
// N1 leaves, N3 goes last, N4 is destroyed and N1 comes back at the end, which gives 5 2 0 3 1.
TEST(Node, SiblingIndicesFollowEveryChangeOfTheChildren) {
    // Each step changes the children of Root (or the roots); every node's index must be its place in the
    // list afterwards, however the list was changed.
    SceneRunner run;
    Scene& s = run.scene();
    Node& root = s.CreateObject("Root").GetNode();
    std::vector<Node*> made;
    for (int i = 0; i < 6; ++i)
        made.push_back(&s.CreateObject("N" + std::to_string(i), &root).GetNode());
    Node& other = s.CreateObject("Other").GetNode();
    // The steps build on each other, so their order matters. No step uses made[4] after the one
    // that destroys its object.
    const std::vector<std::function<void()>> steps = {
        [&] { made[4]->SetSiblingIndex(1); },
        [&] { made[0]->SetSiblingIndex(99); }, // past the end: last
        [&] { made[5]->SetSiblingIndex(-3); }, // before the start: first
        [&] { made[2]->SetSiblingIndex(made[2]->SiblingIndex()); },
        [&] { made[1]->SetParent(&other); },
        [&] { made[3]->SetAsLastSibling(); },
        [&] { s.DestroyImmediate(made[4]->Owner()); },
        [&] { made[1]->SetParent(&root, false); },
        [&] { other.SetSiblingIndex(0); }, // among the roots
    };
    // Both lists are checked after each step, since a move to another parent changes two lists and
    // the last step changes only the roots.
    for (size_t step = 0; step < steps.size(); ++step) {
        steps[step]();
        for (const auto* list : {&root.Children(), &s.Roots()})
            for (size_t i = 0; i < list->size(); ++i)
                EXPECT_EQ((*list)[i]->SiblingIndex(), static_cast<int>(i))
                    << "step " << step << ": " << (*list)[i]->Name();
    }
    std::vector<std::string> names;
    for (const Node* n : root.Children())
        names.push_back(n->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"N5", "N2", "N0", "N3", "N1"}));
}

} // namespace
