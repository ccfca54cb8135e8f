/*
 * Works out a column count from the constraint and derives from it both the size the grid asks for
 * and the place of each child. Measuring and placing share ColumnsFor, so they agree as long as
 * the width and the child count stay the same.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Eng {

int GridLayoutGroup::ColumnsFor(int children) const {
    switch (constraint) {
    case Constraint::FixedColumnCount: return std::max(1, constraintCount);
    case Constraint::FixedRowCount: {
        const int rows = std::max(1, constraintCount);
        // Rounds up so that the children fit in the given rows: 7 children in 3 rows give (7 + 2)
        // / 3 = 3 columns.
        return std::max(1, (children + rows - 1) / rows);
    }
    case Constraint::Flexible: break;
    }
    RectTransform* self = rectTransform();
    const float width = (self ? self->rect().width : 0) - padding.horizontal();
    // N columns have only N - 1 gaps, so one gap is added to the width before dividing: 320 wide
    // with cells of 100 and gaps of 10 gives 330 / 110 = 3.
    return std::max(1, static_cast<int>(std::floor((width + spacing.x) / (cellSize.x + spacing.x))));
}

int GridLayoutGroup::ColumnCount() const { return ColumnsFor(static_cast<int>(Children().size())); }

float GridLayoutGroup::PreferredSize(int axis) const {
    const int n = static_cast<int>(Children().size());
    const int cols = ColumnsFor(n);
    // Without children this still counts one column but no rows, so an empty grid asks for a
    // cell's width and no height beyond its padding.
    const int count = axis == 0 ? std::min(cols, std::max(n, 1)) : (n + cols - 1) / cols;
    const float cell = axis == 0 ? cellSize.x : cellSize.y;
    const float gap = axis == 0 ? spacing.x : spacing.y;
    const float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    return pad + static_cast<float>(count) * cell + static_cast<float>(std::max(0, count - 1)) * gap;
}

float GridLayoutGroup::MinSize(int axis) const { return PreferredSize(axis); }

void GridLayoutGroup::SetLayout() {
    RectTransform* self = rectTransform();
    if (!self) return;
    const auto children = Children();
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    const int cols = ColumnsFor(n);
    const int rows = (n + cols - 1) / cols;
    const int usedCols = std::min(cols, n);
    const Vec2 block{static_cast<float>(usedCols) * cellSize.x + static_cast<float>(usedCols - 1) * spacing.x,
                     static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y};
    const Vec2 inner = self->rect().size() - Vec2{padding.horizontal(), padding.vertical()};
    // A block larger than the inner area is not shifted back: it starts at the padding and runs
    // past the right or bottom edge.
    const float x0 = padding.left + std::max(0.0f, inner.x - block.x) * AlignmentFraction(0);
    const float y0 = padding.top + std::max(0.0f, inner.y - block.y) * AlignmentFraction(1);
    for (int i = 0; i < n; ++i) {
        const int row = i / cols, col = i % cols;
        PlaceChild(*children[static_cast<size_t>(i)], x0 + static_cast<float>(col) * (cellSize.x + spacing.x),
                   y0 + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize);
    }
}

} // namespace Eng
