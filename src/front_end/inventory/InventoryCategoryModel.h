#pragma once
#include "src/front_end/inventory/InventoryCellModel.h"

#include <memory>
#include <string>
#include <vector>

namespace Velk21::Inventory {

// One category of the inventory grid: the header text and its items in catalogue order.
struct InventoryCategoryModel {
    // Shown in the category's header row.
    std::string name;
    std::vector<InventoryCellModel> items;

    // The number of items.
    int Count() const { return static_cast<int>(items.size()); }
    // The item at `index` (in range).
    const InventoryCellModel& operator[](int index) const { return items[static_cast<size_t>(index)]; }
};

} // namespace Velk21::Inventory
