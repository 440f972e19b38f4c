#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct ShapeCase {
    const char* Name;
    std::function<std::shared_ptr<Mesh>()> Make;
    float Volume;    // expected enclosed volume (polygon shapes come out a little smaller)
    float Tolerance; // relative
    Vec3 Extent;     // expected bounds size
};

const ShapeCase kClosedShapes[] = {
    {"box",
     [] {
         return Mesh::Box({1, 2, 3});
     },
     6.0f,
     1e-4f,
     {1, 2, 3}},
    {"sphere", [] { return Mesh::Sphere(0.5f, 24, 16); }, 4.0f / 3.0f * math::Pi * 0.125f, 0.05f, {1, 1, 1}},
    {"capsule",
     [] { return Mesh::Capsule(0.5f, 2.0f, 24, 8); },
     math::Pi * 0.25f * 1.0f + 4.0f / 3.0f * math::Pi * 0.125f,
     0.05f,
     {1, 2, 1}},
    {"cylinder", [] { return Mesh::Cylinder(0.5f, 2.0f, 32); }, math::Pi * 0.25f * 2.0f, 0.03f, {1, 2, 1}},
};

float signedVolume(const Mesh& mesh) {
    const auto& p = mesh.Positions();
    const auto& idx = mesh.Indices();
    float volume = 0.0f;
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        volume += Vec3::Dot(p[idx[t]], Vec3::Cross(p[idx[t + 1]], p[idx[t + 2]])) / 6.0f;
    }
    return volume;
}

// Every triangle has area and turns the same way as the normals of its corners.
void expectWindingMatchesNormals(const Mesh& mesh, const char* name) {
    const auto& p = mesh.Positions();
    const auto& n = mesh.Normals();
    const auto& idx = mesh.Indices();
    ASSERT_EQ(n.size(), p.size()) << name;
    ASSERT_EQ(mesh.Uvs().size(), p.size()) << name;
    int bad = 0;
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        const Vec3 face = Vec3::Cross(p[idx[t + 1]] - p[idx[t]], p[idx[t + 2]] - p[idx[t]]);
        if (face.Length() < 1e-7f) {
            ++bad;
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            if (Vec3::Dot(face, n[idx[t + k]]) <= 0.0f) {
                ++bad;
            }
        }
    }
    EXPECT_EQ(bad, 0) << name << ": degenerate triangles or corners whose normal faces away";
    for (const Vec2& uv : mesh.Uvs()) {
        EXPECT_TRUE(uv.x >= 0.0f && uv.x <= 1.0f && uv.y >= 0.0f && uv.y <= 1.0f) << name;
    }
}

} // namespace

TEST(Mesh, ClosedShapesEncloseTheirVolumeWithOutwardTriangles) {
    for (const ShapeCase& c : kClosedShapes) {
        const auto mesh = c.Make();
        // A positive volume by the divergence theorem means the triangles face outward; a hole or a
        // flipped face changes the figure.
        const float volume = signedVolume(*mesh);
        EXPECT_GT(volume, 0.0f) << c.Name;
        EXPECT_NEAR(volume, c.Volume, c.Volume * c.Tolerance) << c.Name;
        expectWindingMatchesNormals(*mesh, c.Name);
        const MeshBounds b = mesh->Bounds();
        EXPECT_NEAR(b.Max.x - b.Min.x, c.Extent.x, 1e-4f) << c.Name;
        EXPECT_NEAR(b.Max.y - b.Min.y, c.Extent.y, 1e-4f) << c.Name;
        EXPECT_NEAR(b.Max.z - b.Min.z, c.Extent.z, 1e-4f) << c.Name;
        EXPECT_NEAR(b.Max.y + b.Min.y, 0.0f, 1e-4f) << c.Name << " is centred";
    }
}

TEST(Mesh, EveryCornerOfARoundShapeCarriesTheNormalOfItsFace) {
    // Lighting is computed at the corners, so shapes shade flat only when no corner is shared between faces.
    for (const ShapeCase& c : kClosedShapes) {
        const auto mesh = c.Make();
        const auto& p = mesh->Positions();
        const auto& idx = mesh->Indices();
        int bent = 0;
        for (std::size_t t = 0; t < idx.size(); t += 3) {
            const Vec3 face = Vec3::Cross(p[idx[t + 1]] - p[idx[t]], p[idx[t + 2]] - p[idx[t]]).Normalized();
            for (int k = 0; k < 3; ++k) {
                if (Vec3::Dot(face, mesh->Normals()[idx[t + k]]) < 0.9999f) {
                    ++bent;
                }
            }
        }
        EXPECT_EQ(bent, 0) << c.Name;
    }
}

TEST(Mesh, SawBladeIsAClosedDiscWithTeethOnItsRim) {
    const auto saw = Mesh::ToothedDisc(0.5f, 0.4f, 12, 0.1f);
    expectWindingMatchesNormals(*saw, "saw");
    const float volume = signedVolume(*saw);
    EXPECT_GT(volume, math::Pi * 0.4f * 0.4f * 0.1f * 0.95f);
    EXPECT_LT(volume, math::Pi * 0.5f * 0.5f * 0.1f);
    const MeshBounds b = saw->Bounds();
    EXPECT_NEAR(b.Max.y - b.Min.y, 0.1f, 1e-5f);
    // Exactly `teeth` rim points reach the tip radius on the top face.
    int tips = 0;
    for (const Vec3& p : saw->Positions()) {
        if (p.y > 0.0f && std::abs(std::hypot(p.x, p.z) - 0.5f) < 1e-4f) {
            ++tips;
        }
    }
    EXPECT_EQ(tips, 12 * 3); // each tip: on the top face and on the two side walls that meet there
}

TEST(Mesh, PlaneFacesUpAndSpansItsSize) {
    const auto plane = Mesh::Plane(4.0f, 2.0f, 3);
    expectWindingMatchesNormals(*plane, "plane");
    EXPECT_EQ(plane->TriangleCount(), 18u);
    for (std::size_t t = 0; t < plane->Indices().size(); t += 3) {
        const auto& p = plane->Positions();
        const auto& i = plane->Indices();
        EXPECT_GT(Vec3::Cross(p[i[t + 1]] - p[i[t]], p[i[t + 2]] - p[i[t]]).y, 0.0f);
    }
    const MeshBounds b = plane->Bounds();
    EXPECT_FLOAT_EQ(b.Max.x - b.Min.x, 4.0f);
    EXPECT_FLOAT_EQ(b.Max.z - b.Min.z, 2.0f);
}

TEST(Mesh, ChangingGeometryAsksForANewUpload) {
    Mesh mesh;
    const auto before = mesh.Version();
    mesh.SetGeometry({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {}, {0, 1, 2});
    EXPECT_GT(mesh.Version(), before);
    // A copy is a resource of its own, so the device never confuses the two.
    const Mesh copy = mesh;
    EXPECT_NE(copy.Id(), mesh.Id());
    EXPECT_EQ(copy.Positions().size(), 3u);
}
