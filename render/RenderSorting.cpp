/*
 * Adds the component's own offset to a base order and writes the sum to the canvas of the same
 * object.
 */
#include "render/RenderSorting.h"

#include "engine/ui/Canvas.h"

void RenderSorting::Reflect(Fields& f) {
    f.Add("Depth", &RenderSorting::Depth);
}

// With a base of 100 and Depth 5 the canvas gets order 105.
void RenderSorting::SetDepth(std::int32_t mainSorting) {
    auto* canvas = GetSceneObject().GetComponent<Canvas>();
    if (!canvas) canvas = &GetSceneObject().AddComponent<Canvas>();
    canvas->SortingOverride = true;
    // Wraps like the 32-bit sum it is, instead of overflowing.
    canvas->SetSortingOrder(static_cast<std::int32_t>(static_cast<std::uint32_t>(mainSorting) +
                                                      static_cast<std::uint32_t>(Depth)));
}
