#pragma once
#include <cstdint>

// Common base of the class records of the game's stored data. No members.
class RuntimeData {
protected:
    RuntimeData() = default;
};

// An amount of one item: the item's category, its id within the category and the amount.
// The game uses it as InventoryRuntimeData<IDCategoryInventoryItem, int64_t>.
template <class TCategory, class TQuantity>
class InventoryRuntimeData : public RuntimeData {
public:
    TCategory CategoryId{};
    int32_t SubCategoryId = 0;
    TQuantity Quantity{};

protected:
    InventoryRuntimeData() = default;
    InventoryRuntimeData(TCategory categoryId, int32_t subCategoryId, TQuantity quantity)
        : CategoryId(categoryId), SubCategoryId(subCategoryId), Quantity(quantity) {}
};
