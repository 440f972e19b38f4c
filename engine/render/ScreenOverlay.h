#pragma once
// Something drawn over the screen after every camera of the frame (the UI canvas). It registers itself with
// the scene's SceneRenderer and removes itself before it goes.

class RenderBackend;

class ScreenOverlay {
public:
    virtual ~ScreenOverlay() = default;
    /// Draws over the backend's screen; the cameras and their passes are done.
    virtual void DrawOverlay(RenderBackend& backend) = 0;
};
