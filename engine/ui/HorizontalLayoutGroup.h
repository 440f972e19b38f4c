#pragma once
// Places its active children in a row from the left, Spacing pixels apart; the row as a whole and each child
// across it follow ChildAlignment.

#include "engine/ui/LayoutGroup.h"

class HorizontalLayoutGroup : public LayoutGroup {
public:
    float Spacing = 0; // pixels between neighbours

    void SetLayout() override;

    static void Reflect(Fields& f);
};
