/*
 * Lays the children along axis 0 with the base class's line placement.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

void HorizontalLayoutGroup::Reflect(Fields& f) {
    LayoutGroup::Reflect(f);
    f.Add("Spacing", &HorizontalLayoutGroup::Spacing);
}

void HorizontalLayoutGroup::SetLayout() {
    placeLine(0, Spacing);
}
