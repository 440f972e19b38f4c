#include "engine/core/Scene.h"
#include "tests/common/ExpectNear.h"
#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

namespace {

TEST(Node, SetForwardFacesEachAxisAndStaysValidStraightUpOrDown) {
    SceneRunner run;
    Node& n = run.scene().CreateObject("N").GetNode();
    const Vec3 dirs[] = {Vec3::Forward(), Vec3::Back(), Vec3::Right(), Vec3::Left(), Vec3::Up(), Vec3::Down(),
                         Vec3(1, 0, 1), Vec3(0.2f, -3, 0.1f)};
    for (const Vec3& d : dirs) {
        n.SetForward(d * 3.0f);
        ExpectNear(n.Forward(), d.Normalized());
        const Quat q = n.Rotation();
        EXPECT_FALSE(std::isnan(q.w) || std::isnan(q.x)) << "facing " << d.x << "," << d.y << "," << d.z;
        EXPECT_NEAR(Vec3::Dot(n.Forward(), n.Right()), 0.0f, 1e-4f);
        if (std::fabs(d.Normalized().y) < 0.99f) {
            EXPECT_GT(n.Up().y, 0.0f) << "world up kept";
        }
    }
}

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
    a.SetParent(&parent, true);
    ExpectNear(a.Position(), {0, 0, 5});
    Node& b = run.scene().CreateObject("B").GetNode();
    b.SetLocalPosition({0, 0, 5});
    b.SetParent(&parent, false);
    ExpectNear(b.LocalPosition(), {0, 0, 5});
    ExpectNear(b.Position(), {15, 0, 0}); // forward of a yaw of 90 is +x
}

TEST(Node, RotateAboutOwnForwardAxis) {
    SceneRunner run;
    Node& n = run.scene().CreateObject("N").GetNode();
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

} // namespace
