#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace {
/// Cells that fit along `room` at `cell` + `spacing` a cell, between 1 and `count`; a pitch of zero or less
/// (cells that overlap entirely) fits them all.
int fitting(float room, float cell, float spacing, int count) {
    const float pitch = cell + spacing;
    if (!(pitch > 0)) return count;
    // The small allowance keeps a rectangle of exactly n cells from losing one to rounding.
    const float fit = std::floor((room + spacing) / pitch + 1e-4f);
    if (!(fit >= 1)) return 1;
    return fit >= static_cast<float>(count) ? count : static_cast<int>(fit);
}

int ceilDiv(int a, int b) {
    return (a + b - 1) / b;
}
} // namespace

void GridLayoutGroup::Reflect(Fields& f) {
    LayoutGroup::Reflect(f);
    f.Add("CellSize", &GridLayoutGroup::CellSize);
    f.Add("Spacing", &GridLayoutGroup::Spacing);
    f.Add("StartCorner", &GridLayoutGroup::StartCorner);
    f.Add("StartAxis", &GridLayoutGroup::StartAxis);
    f.Add("Constraint", &GridLayoutGroup::Constraint);
    f.Add("ConstraintCount", &GridLayoutGroup::ConstraintCount).Range(1, 100000);
}

std::pair<int, int> GridLayoutGroup::GridFor(int count) const {
    if (count <= 0) return {0, 0};
    const int fixed = std::clamp(ConstraintCount, 1, count);
    const bool rowsFirst = StartAxis == Axis::Horizontal;
    // The cells of one line along the start axis; the other count follows from it.
    int perLine = 0;
    switch (Constraint) {
    case ConstraintKind::FixedColumnCount:
        perLine = rowsFirst ? fixed : ceilDiv(count, fixed);
        break;
    case ConstraintKind::FixedRowCount:
        perLine = rowsFirst ? ceilDiv(count, fixed) : fixed;
        break;
    case ConstraintKind::Flexible: {
        const Vec2 room = ownSize() - Vec2(PaddingLeft + PaddingRight, PaddingTop + PaddingBottom);
        perLine = rowsFirst ? fitting(room.x, CellSize.x, Spacing.x, count)
                            : fitting(room.y, CellSize.y, Spacing.y, count);
        break;
    }
    }
    const int lines = ceilDiv(count, perLine);
    return rowsFirst ? std::pair{perLine, lines} : std::pair{lines, perLine};
}

void GridLayoutGroup::SetLayout() {
    const std::vector<UINode*>& children = activeChildren();
    const int count = static_cast<int>(children.size());
    if (count == 0) return;
    const auto [columns, rows] = GridFor(count);
    const Vec2 room = ownSize() - Vec2(PaddingLeft + PaddingRight, PaddingTop + PaddingBottom);
    const Vec2 pitch = CellSize + Spacing;
    const Vec2 block(CellSize.x * static_cast<float>(columns) + Spacing.x * static_cast<float>(columns - 1),
                     CellSize.y * static_cast<float>(rows) + Spacing.y * static_cast<float>(rows - 1));
    // Offsets grow right and down, alignment fractions right and up: the y fraction is turned over.
    Vec2 align = AnchorFraction(ChildAlignment);
    align.y = 1.0f - align.y;
    const Vec2 start = Vec2(PaddingLeft, PaddingTop) + (room - block) * align;
    const bool fromRight = StartCorner == Corner::UpperRight || StartCorner == Corner::LowerRight;
    const bool fromBottom = StartCorner == Corner::LowerLeft || StartCorner == Corner::LowerRight;
    for (int i = 0; i < count; ++i) {
        int column = StartAxis == Axis::Horizontal ? i % columns : i / rows;
        int row = StartAxis == Axis::Horizontal ? i / columns : i % rows;
        if (fromRight) column = columns - 1 - column;
        if (fromBottom) row = rows - 1 - row;
        UINode& child = *children[static_cast<size_t>(i)];
        const Vec2 cell =
            start + Vec2(pitch.x * static_cast<float>(column), pitch.y * static_cast<float>(row));
        placeAt(child, cell + (CellSize - sizeOf(child)) * 0.5f);
    }
}
