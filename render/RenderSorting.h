#pragma once
// Draws a UI element in a sorting order of its own, Depth above a base order given by its owner.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <cstdint>

class RenderSorting : public Component {
public:
    std::int32_t Depth = 0; ///< offset from the base sorting order

    /// Turns on the sorting override of the canvas on this object (adding one when missing) at order
    /// `mainSorting` + Depth.
    void SetDepth(std::int32_t mainSorting);

    static void Reflect(Fields& f);
};
