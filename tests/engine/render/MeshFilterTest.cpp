/*
 * Checks which mesh a filter hands out for an object of a given size. Built-in round shapes get
 * fewer triangles as the size shrinks but keep their height, so switching versions does not resize
 * the object. Boxes and meshes set by hand are returned unchanged.
 */
#include "engine/render/MeshFilter.h"

#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

TEST(MeshFilter, SmallRoundObjectsDrawCoarserVersionsOfTheirShape) {
    for (const MeshShape shape : {MeshShape::Sphere, MeshShape::Capsule, MeshShape::Cylinder}) {
        MeshFilter filter;
        filter.Shape = shape;
        const std::size_t limb = filter.DrawnMesh(0.1f)->TriangleCount();
        const std::size_t head = filter.DrawnMesh(0.5f)->TriangleCount();
        const std::size_t body = filter.DrawnMesh(2.0f)->TriangleCount();
        EXPECT_LT(limb, head) << static_cast<int>(shape);
        EXPECT_LT(head, body) << static_cast<int>(shape);
        EXPECT_EQ(filter.DrawnMesh(2.0f), filter.GetMesh().get()) << "large objects draw the shape itself";
        const MeshBounds coarse = filter.DrawnMesh(0.1f)->Bounds();
        const MeshBounds full = filter.GetMesh()->Bounds();
        EXPECT_NEAR(coarse.Max.y - coarse.Min.y, full.Max.y - full.Min.y, 1e-5f) << "the same unit size";
    }
}

TEST(MeshFilter, OtherShapesAndSetMeshesAreTheSameAtAnySize) {
    MeshFilter box;
    box.Shape = MeshShape::Box;
    EXPECT_EQ(box.DrawnMesh(0.05f), box.GetMesh().get());
    MeshFilter own;
    own.Shape = MeshShape::Sphere;
    // The set mesh wins over Shape, and it is not swapped for a coarser sphere even at size 0.05,
    // where the built-in one would be.
    const std::shared_ptr<const Mesh> mesh = Mesh::Sphere(0.5f, 40, 30);
    own.SetMesh(mesh);
    EXPECT_EQ(own.DrawnMesh(0.05f), mesh.get());
    MeshFilter none;
    EXPECT_EQ(none.DrawnMesh(1.0f), nullptr);
}
