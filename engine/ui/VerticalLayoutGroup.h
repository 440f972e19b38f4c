#pragma once
// Places its active children in a column from the top, Spacing pixels apart; the column as a whole and each
// child across it follow ChildAlignment.

#include "engine/ui/LayoutGroup.h"

class VerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing = 0; // pixels between neighbours

    void SetLayout() override;

    static void Reflect(Fields& f);
};
