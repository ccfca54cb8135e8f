/*
 * Builds one flat run of cells whose length is a multiple of the row length, so that index /
 * perRow and index % perRow give a cell's row and column.
 */
#include "engine/ui/GridCategories.h"

#include <algorithm>

namespace Eng {

std::vector<GridCell> GridCategories::Flatten(const std::vector<int>& categorySizes, int cellsPerRow) {
    const int perRow = std::max(1, cellsPerRow);
    std::vector<GridCell> cells;
    for (int c = 0; c < static_cast<int>(categorySizes.size()); ++c) {
        for (int i = 0; i < perRow; ++i) cells.push_back({GridCell::Type::CategorySeparator, c, -1});
        const int n = std::max(0, categorySizes[static_cast<size_t>(c)]);
        for (int i = 0; i < n; ++i) cells.push_back({GridCell::Type::Valid, c, i});
        // With 5 items and 3 cells per row the tail is 2, so one filler follows; a tail of 0 adds
        // none.
        const int tail = n % perRow;
        if (tail != 0)
            for (int i = tail; i < perRow; ++i) cells.push_back({GridCell::Type::RowCompletion, c, -1});
    }
    return cells;
}

} // namespace Eng
