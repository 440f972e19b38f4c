#pragma once
// Keeps the whole squad on the screen, and in the boss stage every standing boss and its health bar too. It
// sits on the camera's own node, a child of the squad controller's camera node, which runs forward exactly as
// the controller moves it; this node slides sideways after the squad's centre with smoothing, and backs away
// along the view when what it frames is too wide for the screen.
// Once nobody is left to frame (the run failed) it holds its place in the world over where the last figure
// fell, while the camera node runs on. Runs after the controller's run step (the camera node is created after
// the controller).

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

#include <vector>

class Camera;
class Controller;
class MeshFilter;

class CameraFollow : public Component {
public:
    Handle<Controller> Squad;
    float Smoothing = 0.35f;   // seconds: the time constant of the sideways follow and of coming back in
    float Margin = 0.08f;      // part of the half screen kept clear at each edge
    float FigureRadius = 0.6f; // world units around a figure's position that must show
    float FigureHeight = 2.4f; // from its feet up

    /// Sideways offset and distance backed away, world units, as placed this frame.
    [[nodiscard]] float Offset() const noexcept { return mOffset; }
    [[nodiscard]] float Back() const noexcept { return mBack; }

    void OnCreate() override;
    void Update() override;

    static void Reflect(Fields& f);

private:
    /// Places the node; `blend` 1 jumps straight to the squad's centre.
    void place(float blend);
    /// The bosses that have come in and still stand, into mBosses.
    void findBosses(const Controller& squad);

    float mOffset = 0;
    float mBack = 0;
    bool mHolding = false;            // nobody to frame: the node keeps mHeld
    Vec3 mHeld;                       // world position
    std::vector<const Node*> mBosses; // scratch of findBosses
    std::vector<MeshFilter*> mMeshes; // scratch: a boss's meshes
};
