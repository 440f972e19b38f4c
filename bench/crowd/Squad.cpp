/*
 * Creates the squad's objects and then places them anew each frame. Build fills parallel vectors
 * in which index i means the same figure everywhere, and Update rewrites the positions and empties
 * the targets under those same indices.
 */
#include "bench/crowd/Squad.h"

#include "bench/crowd/CrowdRules.h"
#include "bench/crowd/Figure.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <string>

namespace crowd {

void Squad::Build(int count) {
    Scene& scene = GetScene();
    Scene::Batch batch(scene);
    for (int i = 0; i < count; ++i) {
        SceneObject& object = scene.CreateObject("Figure " + std::to_string(i));
        const Vec3 start = FigureStart(i);
        object.GetNode().SetPosition(start);
        object.AddComponent<Rigidbody>().IsKinematic = true;
        auto& collider = object.AddComponent<SphereCollider>();
        collider.Radius = FigureRadius;
        collider.Layer = kLayer;
        mHandles.emplace_back(object.AddComponent<Figure>());
        mStartZ.push_back(start.z);
        mPositions.push_back(start);
    }
    // Gives every figure a null target before the first Update, and keeps this vector as long as
    // mPositions, which SquadFire relies on when it indexes both.
    mTargets.assign(mHandles.size(), nullptr);
}

Figure& Squad::FigureAt(size_t index) const {
    return *mHandles[index];
}

void Squad::Update() {
    const int frame = static_cast<int>(GetScene().GetClock().FrameCount());
    for (size_t i = 0; i < mHandles.size(); ++i) {
        Figure& figure = *mHandles[i];
        Vec3& position = mPositions[i];
        // Worked out from the start z and the frame number, not from last frame's z, so rounding
        // errors do not add up.
        position.z = FigureZ(mStartZ[i], frame);
        figure.GetNode().SetPosition(position);
        mTargets[i] = nullptr;
    }
}

} // namespace crowd
