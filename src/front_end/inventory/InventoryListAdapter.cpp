/*
 * Flattens inventory categories into one cell list and spreads it over rows copied from a
 * template. ResetData stores the categories and builds Data, ResetItems works out how many rows
 * that takes, and BindRow fills one row's header and slots. The cells per row found at the last
 * flattening are shared state: LateUpdate compares them with the current width and runs the whole
 * path again when they differ. A rerender skips the flattening and only binds Data again.
 */
#include "src/front_end/inventory/InventoryListAdapter.h"

#include "src/front_end/inventory/DetailInventoryItemPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"

#include <algorithm>
#include <cmath>

namespace Velk21::Inventory {

void InventoryListAdapter::Start() {
    if (detailInventoryItemPanel) {
        Eng::Ref<InventoryListAdapter> self(this);
        // The panel keeps this callback, so it holds a checked reference and does nothing once the
        // adapter is gone.
        detailInventoryItemPanel->_onRerenderItem = [self] {
            if (self) self->RerenderItems();
        };
    }
    // Cells flattened before this point are dropped, so ResetData has to come after Start.
    Data.clear();
}

int InventoryListAdapter::CellsPerRow() const {
    if (Params.cellsPerRow > 0) return Params.cellsPerRow;
    const Eng::RectTransform* area = viewport ? viewport.get() : content.get();
    if (!area) return 1;
    const float width = area->rect().width;
    const float step = Params.cellWidth + Params.spacing;
    if (step <= 0) return 1;
    // A row of n cells has n - 1 gaps; adding one spacing to the width makes each cell take a full
    // step. Width 500, cell 90 and spacing 10 give 510 / 100, so 5 cells.
    return std::max(1, static_cast<int>(std::floor((width + Params.spacing) / step)));
}

// Taken by value because LateUpdate passes _Categories itself: the copy is what gets moved back
// in.
void InventoryListAdapter::ResetData(std::vector<std::shared_ptr<const InventoryCategoryModel>> categories) {
    _Categories = std::move(categories);
    const int n = CellsPerRow();
    std::vector<int> sizes;
    sizes.reserve(_Categories.size());
    // A null category still gets an entry of size 0, so cell.category keeps indexing _Categories
    // correctly.
    for (const auto& c : _Categories) sizes.push_back(c ? c->Count() : 0);
    Data.clear();
    for (const Eng::GridCell& cell : Eng::GridCategories::Flatten(sizes, n)) {
        const auto& category = _Categories[static_cast<size_t>(cell.category)];
        InventoryCellModel model;
        if (cell.type == Eng::GridCell::Type::Valid && category) model = (*category)[cell.item];
        model.ParentCategory = category;
        model.Type = cell.type;
        Data.push_back(std::move(model));
    }
    // Must be set before ResetItems, which cuts the rows with it.
    _LastKnownNumberOfCellsPerGroup = n;
    ResetItems(static_cast<int>(Data.size()));
}

void InventoryListAdapter::RerenderItems() { ResetItems(static_cast<int>(Data.size())); }

void InventoryListAdapter::LateUpdate() {
    // The view's size changed the cells a row holds: lay the categories out again.
    if (!_Categories.empty() && CellsPerRow() != _LastKnownNumberOfCellsPerGroup) ResetData(_Categories);
}

MyCellGroupViewsHolder& InventoryListAdapter::CreateRowViewsHolder() {
    Eng::GameObject* copy = Eng::Instantiate(*Params.rowTemplate, content.get());
    copy->SetActive(true);
    _rows.emplace_back();
    _rows.back().CollectViews(*copy);
    return _rows.back();
}

void InventoryListAdapter::ResetItems(int count) {
    const int n = std::max(1, _LastKnownNumberOfCellsPerGroup);
    // Rounds up: 7 cells at 3 per row give (7 + 2) / 3 = 3 rows. Without the templates or content
    // no row is used and existing ones are hidden.
    const int rows = Params.rowTemplate && Params.cellTemplate && content ? (count + n - 1) / n : 0;
    while (static_cast<int>(_rows.size()) < rows) CreateRowViewsHolder();
    _rowsInUse = rows;
    for (int r = 0; r < static_cast<int>(_rows.size()); ++r) {
        MyCellGroupViewsHolder& row = _rows[static_cast<size_t>(r)];
        if (!row.root) continue;
        row.root->SetActive(r < rows);
        if (r < rows) BindRow(row, r * n, n);
    }
}

void InventoryListAdapter::BindRow(MyCellGroupViewsHolder& row, int first, int cellsPerRow) {
    // Slots are only added; those left from a wider layout are hidden further down.
    while (static_cast<int>(row.cells.size()) < cellsPerRow && row._Cells) {
        Eng::GameObject* cell = Eng::Instantiate(*Params.cellTemplate, row._Cells.get());
        cell->SetActive(true);
        row.cells.emplace_back();
        row.cells.back().CollectViews(*cell);
        if (auto& item = row.cells.back()._InventoryItemView; item && !item->inventoryItemDataConfig)
            item->inventoryItemDataConfig = inventoryItemDataConfig;
    }
    const int count = static_cast<int>(Data.size());
    if (first < count && Data[static_cast<size_t>(first)].Type == Eng::GridCell::Type::CategorySeparator) {
        const auto category = Data[static_cast<size_t>(first)].ParentCategory.lock();
        row.ShowHeader(category ? category->name : std::string());
    } else {
        // Rows are reused, so a header from an earlier binding has to be hidden.
        row.ClearHeader();
    }
    for (int k = 0; k < static_cast<int>(row.cells.size()); ++k) {
        InventoryCellViewsHolder& cell = row.cells[static_cast<size_t>(k)];
        // With 10 cells at 4 per row, the row starting at 8 uses slots 0 and 1 and hides the rest.
        const bool used = k < cellsPerRow && first + k < count;
        if (cell.root) cell.root->SetActive(used);
        if (used) cell.UpdateViews(Data[static_cast<size_t>(first + k)], &Params, detailInventoryItemPanel.get());
    }
}

} // namespace Velk21::Inventory
