#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshFilter.h"

#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

TEST(MeshCollider, WithoutAMeshOfItsOwnItTakesTheShapeTheObjectDraws) {
    SceneRunner run;
    SceneObject& crate = run.scene().CreateObject("Crate");
    crate.GetNode().SetPosition({0, 0, 10});
    crate.GetNode().SetLocalScale({2, 2, 2});
    crate.AddComponent<MeshFilter>().Shape = MeshShape::Box;
    crate.AddComponent<MeshCollider>();
    run.Frames(1);

    // The box's near face (its -z side) runs u from right to left and v from bottom to top.
    const std::optional<RaycastHit> hit = Physics::Raycast({0.5f, 0.5f, 0}, Vec3::Forward(), 20);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->HitNode.Get(), &crate.GetNode());
    EXPECT_NEAR(hit->Distance, 9.0f, 1e-4f);
    EXPECT_NEAR(hit->TextureCoord.x, 0.25f, 1e-4f);
    EXPECT_NEAR(hit->TextureCoord.y, 0.75f, 1e-4f);

    // A mesh set on the collider wins over the drawn one; with neither there is nothing to hit.
    crate.GetComponent<MeshFilter>()->Shape = MeshShape::None;
    run.Frames(1);
    EXPECT_FALSE(Physics::Raycast({0.5f, 0.5f, 0}, Vec3::Forward(), 20).has_value());
}
