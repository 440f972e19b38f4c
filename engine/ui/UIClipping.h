#pragma once
// The clip rectangles of a scene's enabled clip viewports, for the canvas's drawing and the pointer's hits.
// Resolve() takes them from the placed UI; the event system resolves before it tests the pointer, the canvas
// before it draws, so each sees the UI as it is placed then.

#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/core/UINode.h"

#include <vector>

class ClipViewport;

class UIClipping : public SceneService {
public:
    // Viewports register while enabled
    void AddViewport(ClipViewport& viewport);
    void RemoveViewport(ClipViewport& viewport);

    /// Takes every enabled viewport's rectangle (screen pixels) within the clips of the viewports around it.
    void Resolve();
    /// Whether any viewport was resolved: without one, nothing is clipped.
    [[nodiscard]] bool Any() const noexcept { return !mClips.empty(); }
    /// The resolved clip of the viewport on `node`, or null when `node` carries no enabled viewport.
    [[nodiscard]] const Rect* ClipAt(const Node& node) const;
    /// The clip that `node` draws and takes hits in: its nearest viewport ancestor's; null when none.
    [[nodiscard]] const Rect* ClipOf(const Node& node) const;

    /// The part both share (zero width or height when they share none).
    [[nodiscard]] static Rect Intersection(const Rect& a, const Rect& b);
    /// Whether `r` lies wholly outside `clip` (touching its edge is not outside); all is outside a clip with
    /// no area.
    [[nodiscard]] static bool Outside(const Rect& r, const Rect& clip);

private:
    struct Clip {
        const Node* Owner = nullptr;
        Rect Own;  // the viewport's own rectangle
        Rect Area; // within the outer viewports' clips
        bool Resolved = false;
    };
    const Rect& resolve(Clip& clip);

    std::vector<Handle<ClipViewport>> mViewports;
    std::vector<Clip> mClips; // kept between frames so steady frames allocate nothing
};
