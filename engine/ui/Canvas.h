#pragma once
// A UI canvas: the drawing order of the UI below it. A nested canvas draws with its parent canvas's order
// unless it overrides the sorting.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

class Canvas : public Component {
public:
    /// Use this canvas's own sorting order instead of the parent canvas's.
    bool SortingOverride = false;
    /// Pixels per UI unit below a root canvas (applied to its node when enabled); 1 means one unit per
    /// pixel. Nested canvases take their root's.
    float ScaleFactor = 1.0f;

    /// The order this canvas draws with: its own when it overrides or has no parent canvas, else the
    /// parent's.
    [[nodiscard]] int SortingOrder() const;
    /// Sets this canvas's own order (it applies once the canvas overrides sorting or is a root canvas).
    void SetSortingOrder(int order) noexcept { mSortingOrder = order; }
    /// The nearest canvas above this one's node, or null for a root canvas.
    [[nodiscard]] Canvas* ParentCanvas() const;
    /// The outermost canvas this one belongs to (itself when it is a root canvas).
    [[nodiscard]] Canvas& RootCanvas();

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Fields& f);

private:
    int mSortingOrder = 0;
};
