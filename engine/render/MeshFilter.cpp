#include "engine/render/MeshFilter.h"

#include "engine/render/Mesh.h"

void MeshFilter::Reflect(Fields& f) {
    f.Add("Shape", &MeshFilter::Shape);
}

std::shared_ptr<const Mesh> MeshFilter::GetMesh() const {
    return mMesh ? mMesh : BuiltinMesh(Shape);
}

const Mesh* MeshFilter::DrawnMesh(float across) const {
    return mMesh ? mMesh.get() : BuiltinMesh(Shape, across).get();
}

namespace {

/// The built-in round shapes in falling detail: each one stands in for the one before it where that one
/// would be drawn too small to show its facets (a figure's limbs far down the track are a few pixels wide).
struct RoundShape {
    static constexpr int kLevels = 5;
    std::shared_ptr<Mesh> Levels[kLevels];

    template <class Make> RoundShape(Make make, const float (&belowPixels)[kLevels - 1]) {
        for (int i = 0; i < kLevels; ++i)
            Levels[i] = make(i);
        for (int i = 0; i + 1 < kLevels; ++i)
            Levels[i]->SetCoarser(Levels[i + 1], belowPixels[i]);
    }
};

const RoundShape& roundShape(MeshShape shape) {
    // Made once and never changed afterwards: shared read-only data, like any loaded asset. A stick a few
    // pixels wide shows no facets, so the last capsule and cylinder are three-sided prisms.
    // Heads (the middle size) shade round, facets on them would show on large screens; so do their
    // stand-ins, until they are too small for shading to tell.
    static const RoundShape sphere(
        [](int level) {
            const int segments[] = {16, 14, 8, 6, 5};
            const int rings[] = {12, 10, 6, 4, 3};
            return Mesh::Sphere(0.5f, segments[level], rings[level], level == 1);
        },
        {64.0f, 28.0f, 16.0f, 8.0f});
    static const std::shared_ptr<const Mesh> smoothHeadStandIn = [] {
        std::shared_ptr<Mesh> standIn = Mesh::Sphere(0.5f, 8, 6, true);
        standIn->SetCoarser(sphere.Levels[3], 12.0f);
        sphere.Levels[1]->SetCoarser(standIn, 28.0f);
        return standIn;
    }();
    static const RoundShape capsule(
        [](int level) {
            const int segments[] = {12, 10, 6, 4};
            const int capRings[] = {4, 2, 2, 1};
            return level < 4 ? Mesh::Capsule(0.5f, 2.0f, segments[level], capRings[level])
                             : Mesh::Cylinder(0.5f, 2.0f, 3);
        },
        {48.0f, 24.0f, 10.0f, 6.0f});
    static const RoundShape cylinder(
        [](int level) {
            const int segments[] = {16, 10, 6, 4, 3};
            return Mesh::Cylinder(0.5f, 2.0f, segments[level]);
        },
        {48.0f, 24.0f, 10.0f, 6.0f});
    return shape == MeshShape::Sphere ? sphere : shape == MeshShape::Capsule ? capsule : cylinder;
}

bool isRound(MeshShape shape) {
    return shape == MeshShape::Sphere || shape == MeshShape::Capsule || shape == MeshShape::Cylinder;
}

} // namespace

std::shared_ptr<const Mesh> MeshFilter::BuiltinMesh(MeshShape shape, float across) {
    // Sizes at which a round shape's silhouette still looks round on a portrait phone screen at the
    // distances of play: limbs and shots ~0.1-0.3 wide are a few pixels, heads ~0.4 a few dozen.
    if (!isRound(shape)) return BuiltinMesh(shape);
    const RoundShape& round = roundShape(shape);
    return across <= 0.3f ? round.Levels[2] : across <= 1.0f ? round.Levels[1] : round.Levels[0];
}

std::shared_ptr<const Mesh> MeshFilter::BuiltinMesh(MeshShape shape) {
    if (isRound(shape)) return roundShape(shape).Levels[0];
    static const std::shared_ptr<const Mesh> meshes[] = {
        nullptr,
        Mesh::Box(),
        nullptr,
        nullptr,
        nullptr,
        Mesh::Plane(1.0f, 1.0f, 1),
        Mesh::ToothedDisc(0.5f, 0.42f, 16, 0.04f),
    };
    const auto index = static_cast<std::size_t>(shape);
    return index < std::size(meshes) ? meshes[index] : nullptr;
}
