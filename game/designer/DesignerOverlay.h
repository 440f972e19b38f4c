#pragma once
// What the designer sees over the game: the problems of the assets that did not reload, and the frame's
// figures. A canvas of its own above every window, made on first use and kept for the whole run.

#include "engine/core/Handle.h"

#include <string>

class Scene;
class SceneObject;
class Text;

class DesignerOverlay {
public:
    /// Sorting order of the overlay's canvas: above every window layer.
    static constexpr int kSortingOrder = 30000;

    explicit DesignerOverlay(Scene& scene) : mScene(scene) {}

    /// Shows `problems` (one a line) over the top of the screen; empty hides them.
    void SetProblems(const std::string& problems);
    /// Shows `figures` along the bottom of the screen; empty hides them.
    void SetFigures(const std::string& figures);
    [[nodiscard]] std::string Problems() const;
    [[nodiscard]] bool ShowsProblems() const;

private:
    struct Panel {
        Handle<SceneObject> Object;
        Handle<Text> Label;
    };
    void set(Panel& panel, const std::string& text, bool top);
    Panel make(bool top);

    Scene& mScene;
    Handle<SceneObject> mCanvas;
    Panel mProblems;
    Panel mFigures;
};
