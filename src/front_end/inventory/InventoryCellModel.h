#pragma once
#include "src/game_data/records/InventoryItemDataModel.h"

#include "engine/ui/GridCategories.h"

#include <cstdint>
#include <memory>

namespace Velk21::Inventory {

struct InventoryCategoryModel;

// One cell of the inventory grid: an item, a filler completing a row, or a separator of a
// category's header row.
struct InventoryCellModel {
    // The category the cell belongs to (it outlives the grid's cell list).
    std::weak_ptr<const InventoryCategoryModel> ParentCategory;
    int32_t Id = 0;
    Eng::GridCell::Type Type = Eng::GridCell::Type::Valid;
    // The inventory holder's own record of the item (empty for fillers and separators): a
    // quantity changed in the holder shows when the cell renders again.
    std::shared_ptr<InventoryItemDataModel> data;
};

} // namespace Velk21::Inventory
