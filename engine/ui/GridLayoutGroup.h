#pragma once
// Lays its children out in rows of equal cells, left to right and top to bottom, each child
// sized to cellSize.
#include "engine/math/Vec.h"
#include "engine/ui/LayoutGroup.h"

namespace Eng {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Vec2 cellSize{100, 100};
    Vec2 spacing{};
    // Flexible: as many columns as the width holds (at least one).
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    // The columns in use for the current width and child count.
    int ColumnCount() const;

    float MinSize(int axis) const override;
    float PreferredSize(int axis) const override;
    void SetLayout() override;

private:
    int ColumnsFor(int children) const;
};

} // namespace Eng
