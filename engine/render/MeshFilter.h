#pragma once
// The mesh a renderer on the same object draws: one set from code, else a built-in unit shape.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <memory>

class Mesh;

enum class MeshShape { None, Box, Sphere, Capsule, Cylinder, Plane, SawBlade };

class MeshFilter : public Component {
public:
    /// Designer-set: the built-in shape drawn while no mesh is set. Unit sizes: box 1, sphere and saw blade
    /// 1 across, capsule and cylinder 1 across and 2 high, plane 1 x 1; the node's scale sizes them.
    MeshShape Shape = MeshShape::None;

    /// The set mesh, else the shape's; null for no shape. Every filter of one shape shares one mesh, so
    /// their renderers draw instanced.
    [[nodiscard]] std::shared_ptr<const Mesh> GetMesh() const;
    void SetMesh(std::shared_ptr<const Mesh> mesh) { mMesh = std::move(mesh); }

    /// What a renderer draws for an object `across` world units wide: round built-in shapes come coarser
    /// for small objects (a figure's limbs, a few pixels wide), whose facets nobody sees; a set mesh and
    /// the other shapes are what GetMesh() gives.
    [[nodiscard]] const Mesh* DrawnMesh(float across) const;

    /// The shared mesh of a built-in shape; null for None.
    [[nodiscard]] static std::shared_ptr<const Mesh> BuiltinMesh(MeshShape shape);
    /// The same in less detail for objects at most `across` world units wide.
    [[nodiscard]] static std::shared_ptr<const Mesh> BuiltinMesh(MeshShape shape, float across);

    static void Reflect(Fields& f);

private:
    std::shared_ptr<const Mesh> mMesh;
};

GAME_ENUM_NAMES(MeshShape, {"None", 0}, {"Box", 1}, {"Sphere", 2}, {"Capsule", 3}, {"Cylinder", 4},
                {"Plane", 5}, {"SawBlade", 6})
