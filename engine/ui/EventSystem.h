#pragma once
// Turns the pointer into UI events, once a frame in the UI phase. The element under the pointer is the
// topmost enabled graphic that takes hits (higher canvas sorting order first, then later in the hierarchy);
// each event goes to the nearest object from that graphic's up that handles it:
//   down   at a press, to the nearest down handler; the press belongs to it, or else to the nearest click
//   handler up     at the release, to the object the press belongs to click  at the release, when the nearest
//   click handler under the pointer is the press's click handler enter / exit   when the element under the
//   pointer changes, along the part of the chain that changed begin drag / drag / end drag   to the nearest
//   drag handler once the press has moved past the threshold (at once when that handler turned the
//   threshold off at the press);
//          a drag handler other than the press's owner takes the press over (no click follows)
// A press and release between two frames count as both, in that frame. A graphic inside a clip viewport
// takes hits only inside the viewport's clip.

#include "engine/core/Scene.h"
#include "engine/ui/PointerEvents.h"

#include <vector>

class Graphic;

class EventSystem : public SceneSystem {
public:
    static constexpr float kDragThreshold = 10.0f; // pixels at a canvas scale factor of 1

    explicit EventSystem(Scene& scene) : mScene(scene) {}

    /// The current scene's event system.
    [[nodiscard]] static EventSystem& Current() { return Scene::Current().Service<EventSystem>(); }

    /// Graphics that take hits under a screen point, topmost first, with the clips as the UI is placed now.
    [[nodiscard]] std::vector<Graphic*> RaycastAll(Vec2 screenPoint) const;

    [[nodiscard]] SystemRank Rank() const noexcept override { return SystemRank::PointerEvents; }
    void UIUpdate() override;

private:
    void press(SceneObject* hit);
    void release(SceneObject* hit);
    void drag(bool moved);
    void hover(SceneObject* hit);
    [[nodiscard]] Graphic* topmost(Vec2 screenPoint);
    /// How far the press must move before it drags `target`: the threshold in its canvas's pixels.
    [[nodiscard]] static float dragThreshold(const SceneObject& target);

    Scene& mScene;
    PointerEventData mData;
    Handle<SceneObject> mClickTarget; // the press's click handler
    bool mPressed = false;
    bool mHaveLastPosition = false;
    std::vector<Handle<SceneObject>> mOldChain, mNewChain; // reused by hover()
};
