/*
 * Holds triangle geometry with its bounds and builds the basic shapes: box, sphere, capsule,
 * cylinder, plane and toothed disc. The shape functions fill a Builder, some through lathe and
 * cap, and Finish passes the arrays to SetGeometry, which checks them, computes the bounds and
 * marks the mesh changed so the device copy is refreshed. Triangles are wound counter-clockwise
 * seen from the side their normal faces, and new shapes should keep to that. Meshes can also be
 * chained to coarser ones, from which AtPixels picks by size on screen.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Assert.h"

#include <algorithm>
#include <cmath>

namespace {

// Collects the vertex arrays in step: Vertex adds one element to each, so normals and uvs always
// match the positions in number, as SetGeometry demands.
struct Builder {
    std::vector<Vec3> Positions;
    std::vector<Vec3> Normals;
    std::vector<Vec2> Uvs;
    std::vector<std::uint32_t> Indices;

    // Returns the new vertex's index. Indices are consecutive, which lets callers keep the first
    // and reach the others as a + 1, a + 2 and so on.
    std::uint32_t Vertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
        Positions.push_back(p);
        Normals.push_back(n);
        Uvs.push_back(uv);
        return static_cast<std::uint32_t>(Positions.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        Indices.insert(Indices.end(), {a, b, c});
    }

    // Moves the arrays out, so a builder makes one mesh and is then spent.
    std::shared_ptr<Mesh> Finish(std::string name) {
        auto mesh = std::make_shared<Mesh>();
        mesh->Name = std::move(name);
        mesh->SetGeometry(std::move(Positions), std::move(Normals), std::move(Uvs), std::move(Indices));
        return mesh;
    }
};

// One point of a profile turned about the y axis: distance from the axis, height, and the normal's
// radial and vertical parts.
struct ProfilePoint {
    float Radius;
    float Y;
    // The two normal parts are read only when lathe shades smooth; flat shading works its normals
    // out from the corners.
    float NormalRadial;
    float NormalY;
    // Texture v of the ring, running from 0 at the bottom of a shape to 1 at its top.
    float V;
};

// Angle 0 points along +z and a quarter turn along +x, so increasing angles run counter-clockwise
// seen from above. The winding in lathe, cap and ToothedDisc depends on this direction. It also
// turns profile normals, with their radial part as the radius.
Vec3 around(float radius, float y, float angle) {
    return {radius * std::sin(angle), y, radius * std::cos(angle)};
}

// Turns the profile (listed bottom to top) about y. Every quad has corners of its own carrying its face
// normal, so the shape shades flat, one tone a facet (smooth: the profile's normals, so it shades round); the
// seam lets u run 0..1 without wrapping, and rings of radius 0 (poles) get no degenerate triangles.
void lathe(Builder& b, const std::vector<ProfilePoint>& profile, int segments, bool smooth = false) {
    auto angle = [&](int s) {
        return 2.0f * math::Pi * static_cast<float>(s) / static_cast<float>(segments);
    };
    auto u = [&](int s) { return static_cast<float>(s) / static_cast<float>(segments); };
    // Written as k + 1 < size() because size() - 1 would wrap round for an empty profile.
    for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
        const ProfilePoint& low = profile[k];
        const ProfilePoint& high = profile[k + 1];
        for (int s = 0; s < segments; ++s) {
            // Seen from outside, a is the lower left corner and c the upper right; both triangles
            // of the quad share this diagonal.
            const Vec3 a = around(low.Radius, low.Y, angle(s));
            const Vec3 c = around(high.Radius, high.Y, angle(s + 1));
            // A side of the quad that has length: the bottom edge, unless that is a pole.
            const Vec3 across = low.Radius > 0.0f ? around(low.Radius, low.Y, angle(s + 1)) - a
                                                  : c - around(high.Radius, high.Y, angle(s));
            // Across runs towards growing angles and c - a leans upwards, so the cross product
            // points away from the axis. At least one of the two rings must have a radius above 0,
            // or there is no edge to take the normal from.
            const Vec3 flat = Vec3::Cross(across, c - a).Normalized();
            auto normal = [&](const ProfilePoint& p, int at) {
                return smooth ? around(p.NormalRadial, p.NormalY, angle(at)) : flat;
            };
            const std::uint32_t va = b.Vertex(a, normal(low, s), {u(s), low.V});
            const std::uint32_t vc = b.Vertex(c, normal(high, s + 1), {u(s + 1), high.V});
            // At a bottom pole both lower corners coincide, so this triangle has no area and is
            // left out; the check on the high ring does the same for a top pole. A band touching a
            // pole thus has one triangle per segment instead of two.
            if (low.Radius > 0.0f) {
                b.Triangle(
                    va,
                    b.Vertex(around(low.Radius, low.Y, angle(s + 1)), normal(low, s + 1), {u(s + 1), low.V}),
                    vc);
            }
            if (high.Radius > 0.0f) {
                b.Triangle(va, vc,
                           b.Vertex(around(high.Radius, high.Y, angle(s)), normal(high, s), {u(s), high.V}));
            }
        }
    }
}

// A flat cap of a round shape; `up` chooses the facing (+y or -y).
void cap(Builder& b, float radius, float y, int segments, bool up) {
    const Vec3 normal(0.0f, up ? 1.0f : -1.0f, 0.0f);
    // The caps have vertices of their own, apart from the side wall's, because their normals point
    // along y.
    const std::uint32_t centre = b.Vertex({0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
    // The first rim point is repeated at the end, so p + 1 below needs no wrap. With 8 segments
    // there are 9 rim vertices, at centre + 1 to centre + 9, and 8 triangles.
    for (int s = 0; s <= segments; ++s) {
        const float angle = 2.0f * math::Pi * static_cast<float>(s) / static_cast<float>(segments);
        const Vec3 p = around(radius, y, angle);
        // Maps the disc onto the circle that touches the texture's edges: x = radius gives u = 1
        // and x = -radius gives u = 0. The radius must not be 0, as it is divided by.
        b.Vertex(p, normal, {0.5f + 0.5f * p.x / radius, 0.5f + 0.5f * p.z / radius});
    }
    for (int s = 0; s < segments; ++s) {
        const std::uint32_t p = centre + 1 + static_cast<std::uint32_t>(s);
        if (up) {
            b.Triangle(centre, p, p + 1);
        } else {
            // The lower cap is seen from below, where the rim runs the other way, so two corners
            // are swapped to keep it facing outwards.
            b.Triangle(centre, p + 1, p);
        }
    }
}

} // namespace

// Chained meshes must not lead back to an earlier one, since AtPixels follows the links until one
// no longer applies.
void Mesh::SetCoarser(std::shared_ptr<const Mesh> coarser, float belowPixels) {
    GAME_ASSERT(coarser.get() != this, "a mesh cannot stand in for itself");
    mCoarser = std::move(coarser);
    mCoarserBelow = belowPixels;
}

// Walks from fine to coarse. If this mesh has a coarser one below 100 pixels and that one another
// below 30, then 100 gives this mesh, 50 the second and 20 the third. Thresholds should shrink
// along the chain, because a link is reached only if the ones before it applied.
const Mesh& Mesh::AtPixels(float pixels) const noexcept {
    const Mesh* mesh = this;
    while (mesh->mCoarser && pixels < mesh->mCoarserBelow)
        mesh = mesh->mCoarser.get();
    return *mesh;
}

void Mesh::SetGeometry(std::vector<Vec3> positions, std::vector<Vec3> normals, std::vector<Vec2> uvs,
                       std::vector<std::uint32_t> indices) {
    // The checks come before the moves below, while the parameters still hold their data. Normals
    // and uvs may be left empty as a whole, but not partly filled.
    GAME_ASSERT(normals.empty() || normals.size() == positions.size(), "one normal per position");
    GAME_ASSERT(uvs.empty() || uvs.size() == positions.size(), "one uv per position");
    GAME_ASSERT(indices.size() % 3 == 0, "indices come in triangles");
    GAME_ASSERT(
        std::all_of(indices.begin(), indices.end(), [&](std::uint32_t i) { return i < positions.size(); }),
        "index past the last position");
    mPositions = std::move(positions);
    mNormals = std::move(normals);
    mUvs = std::move(uvs);
    mIndices = std::move(indices);
    mBounds = {};
    if (!mPositions.empty()) {
        // Starts from the first position rather than from zero, so the origin is not drawn into
        // the bounds of a mesh that lies away from it. An empty mesh keeps the default bounds.
        mBounds = {mPositions.front(), mPositions.front()};
        for (const Vec3& p : mPositions) {
            mBounds.Min = glm::min(glm::vec3(mBounds.Min), glm::vec3(p));
            mBounds.Max = glm::max(glm::vec3(mBounds.Max), glm::vec3(p));
        }
    }
    // Raises the version, on which GlResourceCache::EnsureMesh uploads the new arrays.
    markChanged();
}

std::shared_ptr<Mesh> Mesh::Box(const Vec3& size) {
    Builder b;
    const Vec3 half = size * 0.5f;
    // Each face spans u x v with cross(u, v) = its normal, so the corner order below faces outward.
    struct Face {
        Vec3 Normal, U, V;
    };
    const Face faces[] = {
        {Vec3::Right(), Vec3::Back(), Vec3::Up()},    {Vec3::Left(), Vec3::Forward(), Vec3::Up()},
        {Vec3::Up(), Vec3::Right(), Vec3::Back()},    {Vec3::Down(), Vec3::Right(), Vec3::Forward()},
        {Vec3::Forward(), Vec3::Right(), Vec3::Up()}, {Vec3::Back(), Vec3::Left(), Vec3::Up()},
    };
    for (const Face& f : faces) {
        // The face spans 2u x 2v around its centre; the corners are scaled to the box's half size.
        auto corner = [&](float su, float sv) { return Vec3((f.Normal + f.U * su + f.V * sv) * half); };
        // Faces share no vertices, as each needs its own normal and uvs: 24 vertices and 12
        // triangles in all.
        const std::uint32_t a = b.Vertex(corner(-1, -1), f.Normal, {0, 0});
        b.Vertex(corner(1, -1), f.Normal, {1, 0});
        b.Vertex(corner(1, 1), f.Normal, {1, 1});
        b.Vertex(corner(-1, 1), f.Normal, {0, 1});
        b.Triangle(a, a + 1, a + 2);
        b.Triangle(a, a + 2, a + 3);
    }
    return b.Finish("Box");
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings, bool smooth) {
    GAME_ASSERT(segments >= 3 && rings >= 2, "too few segments for a sphere");
    std::vector<ProfilePoint> profile;
    for (int k = 0; k <= rings; ++k) {
        // Latitude from -90 degrees at the bottom to 90 at the top; 2 rings give -90, 0 and 90.
        // With 4 segments that makes an octahedron of 8 triangles.
        const float theta = -0.5f * math::Pi + math::Pi * static_cast<float>(k) / static_cast<float>(rings);
        // The cosine of a rounded quarter turn is not exactly 0, while lathe recognises a pole by
        // its radius not being above 0, so the radius is set by hand.
        const bool pole = k == 0 || k == rings;
        profile.push_back({pole ? 0.0f : radius * std::cos(theta), radius * std::sin(theta), std::cos(theta),
                           std::sin(theta), static_cast<float>(k) / static_cast<float>(rings)});
    }
    Builder b;
    lathe(b, profile, segments, smooth);
    return b.Finish("Sphere");
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int capRings) {
    GAME_ASSERT(segments >= 3 && capRings >= 1, "too few segments for a capsule");
    // The height includes both end caps. One below the diameter is raised to it: radius 0.5 with
    // height 0.6 becomes height 1, which leaves no straight body.
    height = std::max(height, 2.0f * radius);
    const float halfBody = 0.5f * height - radius;
    std::vector<ProfilePoint> profile;
    auto add = [&](float theta, float centreY, bool pole) {
        const float y = centreY + radius * std::sin(theta);
        // The v coordinate follows the real height, so caps and body share one scale. With radius
        // 0.5 and height 2, halfBody is 0.5, the equators lie at y -0.5 and 0.5, and their v is
        // 0.25 and 0.75.
        profile.push_back({pole ? 0.0f : radius * std::cos(theta), y, std::cos(theta), std::sin(theta),
                           (y + 0.5f * height) / height});
    };
    // Bottom half sphere up to its equator, then the top one from its equator; the body is the band between.
    for (int k = 0; k <= capRings; ++k) {
        // With capRings 2 the angles are -90, -45 and 0 degrees here, then 0, 45 and 90 in the
        // next loop. The two zeros are the ends of the body, which lathe joins like any other pair
        // of rings.
        add(-0.5f * math::Pi * (1.0f - static_cast<float>(k) / static_cast<float>(capRings)), -halfBody,
            k == 0);
    }
    for (int k = 0; k <= capRings; ++k) {
        add(0.5f * math::Pi * static_cast<float>(k) / static_cast<float>(capRings), halfBody, k == capRings);
    }
    Builder b;
    lathe(b, profile, segments);
    return b.Finish("Capsule");
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    GAME_ASSERT(segments >= 3, "too few segments for a cylinder");
    const float half = 0.5f * height;
    Builder b;
    // Two rings of equal radius make the wall. With 8 segments it has 32 vertices, and each cap
    // adds 10, which gives 52 vertices and 32 triangles.
    lathe(b, {{radius, -half, 1.0f, 0.0f, 0.0f}, {radius, half, 1.0f, 0.0f, 1.0f}}, segments);
    cap(b, radius, half, segments, true);
    cap(b, radius, -half, segments, false);
    return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float depth, int subdivisions) {
    GAME_ASSERT(subdivisions >= 1, "a plane needs at least one quad");
    Builder b;
    const auto n = static_cast<std::uint32_t>(subdivisions);
    for (std::uint32_t j = 0; j <= n; ++j) {
        for (std::uint32_t i = 0; i <= n; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(n);
            const float v = static_cast<float>(j) / static_cast<float>(n);
            // The grid is centred on the origin, with neighbouring quads sharing vertices because
            // all normals are equal. There are (n + 1) squared of them, stored row by row along x.
            b.Vertex({(u - 0.5f) * width, 0.0f, (v - 0.5f) * depth}, Vec3::Up(), {u, v});
        }
    }
    for (std::uint32_t j = 0; j < n; ++j) {
        for (std::uint32_t i = 0; i < n; ++i) {
            // Here a is the quad's corner with the smaller x and z, and d the one a row further
            // along z. With n = 2, j = 1 and i = 0, a is 3 and d is 6, giving triangles 3, 7, 4
            // and 3, 6, 7, which face up.
            const std::uint32_t a = j * (n + 1) + i;
            const std::uint32_t d = a + n + 1;
            b.Triangle(a, d + 1, a + 1);
            b.Triangle(a, d, d + 1);
        }
    }
    return b.Finish("Plane");
}

std::shared_ptr<Mesh> Mesh::ToothedDisc(float tipRadius, float rootRadius, int teeth, float thickness) {
    GAME_ASSERT(teeth >= 3 && rootRadius > 0.0f && rootRadius <= tipRadius, "bad saw blade dimensions");
    // The rim alternates root and tip; the tip leans forward in the turning direction, as a saw tooth does.
    std::vector<Vec3> rim;
    const float step = 2.0f * math::Pi / static_cast<float>(teeth);
    for (int t = 0; t < teeth; ++t) {
        rim.push_back(around(rootRadius, 0.0f, step * static_cast<float>(t)));
        // With 4 teeth a step is 90 degrees, so the first root is at 0, its tip at 72 and the next
        // root at 90: a long slope up and a short one back.
        rim.push_back(around(tipRadius, 0.0f, step * (static_cast<float>(t) + 0.8f)));
    }
    const float half = 0.5f * thickness;
    const Vec3 up(0.0f, half, 0.0f);
    auto uv = [&](const Vec3& p) {
        // Divided by the tip radius, so the tips touch the texture's inscribed circle and the
        // roots lie inside it.
        return Vec2(0.5f + 0.5f * p.x / tipRadius, 0.5f + 0.5f * p.z / tipRadius);
    };
    Builder b;
    const std::size_t count = rim.size();
    for (const bool top : {true, false}) {
        const Vec3 normal = top ? Vec3::Up() : Vec3::Down();
        const Vec3 offset = top ? up : Vec3(-up);
        const std::uint32_t centre = b.Vertex(offset, normal, {0.5f, 0.5f});
        for (const Vec3& p : rim) {
            b.Vertex(p + offset, normal, uv(p));
        }
        for (std::size_t k = 0; k < count; ++k) {
            const auto p = centre + 1 + static_cast<std::uint32_t>(k);
            // The rim has no repeated closing point, unlike cap, so the last point wraps to the
            // first. With 4 teeth there are 8 points, and k = 7 joins point 7 to point 0.
            const auto q = centre + 1 + static_cast<std::uint32_t>((k + 1) % count);
            if (top) {
                b.Triangle(centre, p, q);
            } else {
                b.Triangle(centre, q, p);
            }
        }
    }
    for (std::size_t k = 0; k < count; ++k) {
        const Vec3& p = rim[k];
        const Vec3& q = rim[(k + 1) % count];
        // The rim runs towards growing angles, so an edge crossed with up points out of the disc.
        // Each wall quad has its own vertices, which keeps the edges between teeth sharp.
        const Vec3 normal = Vec3::Cross(q - p, Vec3::Up()).Normalized();
        const std::uint32_t a = b.Vertex(p - up, normal, uv(p));
        b.Vertex(q - up, normal, uv(q));
        b.Vertex(q + up, normal, uv(q));
        b.Vertex(p + up, normal, uv(p));
        b.Triangle(a, a + 1, a + 2);
        b.Triangle(a, a + 2, a + 3);
    }
    return b.Finish("ToothedDisc");
}
