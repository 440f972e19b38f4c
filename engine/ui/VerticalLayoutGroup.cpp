/*
 * Leaves the column to the base's placeLine, on axis 1.
 */
#include "engine/ui/VerticalLayoutGroup.h"

void VerticalLayoutGroup::Reflect(Fields& f) {
    LayoutGroup::Reflect(f);
    f.Add("Spacing", &VerticalLayoutGroup::Spacing);
}

void VerticalLayoutGroup::SetLayout() {
    placeLine(1, Spacing);
}
