#pragma once
// Keeps the whole squad on the screen, and in the boss stage every standing boss and its health bar too. It
// sits on the camera's own node, a child of the squad controller's camera node, which runs forward exactly as
// the controller moves it; this node slides sideways after the squad's centre with smoothing, comes nearer or
// backs away along the view so that what it frames fills the screen, and rises so that the squad's feet sit
// low on it.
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
    float FeetAt = 0.88f;      // where the lowest feet settle, as a share of the screen height from its top
    float BossRoom = 0.8f;     // world units shown beside and above a boss's drawn bounds
    float PushIn = 4.0f;       // world units it may come nearer than its rest place: larger figures

    /// Sideways offset, rise and distance backed away (negative: come nearer), world units, as placed this
    /// frame.
    [[nodiscard]] float Offset() const noexcept { return mOffset; }
    [[nodiscard]] float Lift() const noexcept { return mLift; }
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
    float mLift = 0;
    float mLow = 0; // the smoothed lift that puts the lowest point where the feet settle, at back 0
    float mBack = 0;
    bool mHolding = false;            // nobody to frame: the node keeps mHeld
    Vec3 mHeld;                       // world position
    std::vector<const Node*> mBosses; // scratch of findBosses
    std::vector<MeshFilter*> mMeshes; // scratch: a boss's meshes
};
