#pragma once
// Clips what lies below it to its own rectangle: its descendants draw only inside it (within the clips of
// the viewports around it, too), a pointer outside it reaches none of them, and descendants wholly outside
// it are not drawn at all. Its own graphics are not clipped by it. Axis-aligned rectangles only.
// The rows of a line layout group below it that the group placed wholly outside it are skipped whole, with
// everything under them (CanvasWalk): what of a row spills out of its rectangle shows only while the row
// does.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

class ClipViewport : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Fields&) {}
};
