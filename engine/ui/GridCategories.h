#pragma once
// Lays categories of items out as the flat cell list of a grid with a header per category:
// each category starts a new row with a row of separator cells (where its header is shown),
// then its items, then filler cells that complete its last row.
#include <vector>

namespace Eng {

struct GridCell {
    enum class Type { Valid = 0, RowCompletion = 1, CategorySeparator = 2 };
    Type type = Type::Valid;
    int category = 0; // index of the category the cell belongs to
    int item = -1;    // index of the item in its category; -1 for separators and fillers
};

class GridCategories {
public:
    // `categorySizes` holds the number of items of each category, in order; a category without
    // items still gets its separator row. Fewer than one cell per row counts as one.
    static std::vector<GridCell> Flatten(const std::vector<int>& categorySizes, int cellsPerRow);
};

} // namespace Eng
