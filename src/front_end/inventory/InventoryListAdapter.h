#pragma once
#include "src/front_end/inventory/InventoryCategoryModel.h"
#include "src/front_end/inventory/InventoryGridParams.h"
#include "src/front_end/inventory/MyCellGroupViewsHolder.h"

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

#include <memory>
#include <vector>

namespace Velk21::Inventory {

class DetailInventoryItemPanel;

// The inventory grid: categories flattened into rows of cells (a header row per category, its
// items, fillers completing its last row), built as rows of the row template under `content`.
// With some thirty items every row is built; rows and cell slots are kept and bound again.
class InventoryListAdapter : public Eng::Behaviour {
public:
    InventoryGridParams Params;
    // Where the rows go (a vertical layout sized to its rows, inside the scroll view).
    Eng::Ref<Eng::RectTransform> content;
    // The visible area whose width decides the cells per row (`content` when unset).
    Eng::Ref<Eng::RectTransform> viewport;
    Eng::Ref<DetailInventoryItemPanel> detailInventoryItemPanel;
    // The item catalogue handed to every cell made (cells are copied at run time, on no scope).
    const InventoryItemDataConfig* inventoryItemDataConfig = nullptr;
    // The flat cell list of the last flattening.
    std::vector<InventoryCellModel> Data;
    std::vector<std::shared_ptr<const InventoryCategoryModel>> _Categories;
    int _LastKnownNumberOfCellsPerGroup = 0;

    // Flattens `categories` for the current cells per row and rebuilds the grid.
    void ResetData(std::vector<std::shared_ptr<const InventoryCategoryModel>> categories);
    // Binds every row and cell again from the current cell list (same count).
    void RerenderItems();
    // The cells per row the grid fits now.
    int CellsPerRow() const;
    // The rows in use (the first RowCount() of rows()).
    int RowCount() const { return _rowsInUse; }
    const std::vector<MyCellGroupViewsHolder>& rows() const { return _rows; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    // Sets the cell count and binds the rows it needs.
    void ResetItems(int count);
    MyCellGroupViewsHolder& CreateRowViewsHolder();
    void BindRow(MyCellGroupViewsHolder& row, int first, int cellsPerRow);

    std::vector<MyCellGroupViewsHolder> _rows;
    int _rowsInUse = 0;
};

} // namespace Velk21::Inventory
