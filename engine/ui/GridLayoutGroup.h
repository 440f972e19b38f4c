#pragma once
// Places its active children in cells of CellSize, Spacing apart: from StartCorner, filling a row first
// (StartAxis Horizontal) or a column first (Vertical). Constraint fixes the number of columns or rows; a
// flexible grid fits as many cells along the start axis as the rectangle less the padding holds (at least
// one). The block of used cells follows ChildAlignment, and each child sits centred in its cell at its own
// size.

#include "engine/ui/LayoutGroup.h"

#include <utility>

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class ConstraintKind { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 CellSize{100, 100};
    Vec2 Spacing; // between columns, between rows
    Corner StartCorner = Corner::UpperLeft;
    Axis StartAxis = Axis::Horizontal;
    ConstraintKind Constraint = ConstraintKind::Flexible;
    int ConstraintCount = 2; // the columns or rows of a fixed constraint

    /// Columns and rows the grid gives `count` children in its current rectangle (zero children: 0 x 0).
    [[nodiscard]] std::pair<int, int> GridFor(int count) const;

    void SetLayout() override;

    static void Reflect(Fields& f);
};

GAME_ENUM_NAMES(GridLayoutGroup::Corner, {"UpperLeft", 0}, {"UpperRight", 1}, {"LowerLeft", 2},
                {"LowerRight", 3})
GAME_ENUM_NAMES(GridLayoutGroup::Axis, {"Horizontal", 0}, {"Vertical", 1})
GAME_ENUM_NAMES(GridLayoutGroup::ConstraintKind, {"Flexible", 0}, {"FixedColumnCount", 1},
                {"FixedRowCount", 2})
