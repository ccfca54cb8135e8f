/*
 * Groups the item catalogue by category and hands the result to the grid and the detail panel.
 * Start launches InitData, which builds all the models at once, waits a frame and then fills the
 * views. The map finds a category by id while the list keeps the display order, and both share the
 * same objects.
 */
#include "src/front_end/inventory/InventoryScreen.h"

#include "engine/tasks/Scheduler.h"

#include <string>

namespace Velk21::Inventory {

void InventoryScreen::Inject(Eng::DI::IObjectResolver& resolver) {
    Construct(resolver.TryResolve<InventoryItemDataHolder>());
}

void InventoryScreen::Start() {
    Screen::Start();
    InitData().Forget();
}

Eng::Task<void> InventoryScreen::InitData() {
    if (inventoryItemDataConfig) {
        for (const InventoryConfigDataModel& entry : inventoryItemDataConfig->data) {
            // The lookup inserts a null pointer for a new id, which is what triggers the creation
            // below.
            auto& category = dataConvert[entry.idCategory];
            if (!category) {
                category = std::make_shared<InventoryCategoryModel>();
                category->name = std::string(EnumName(entry.idCategory));
                _Categories.push_back(category);
            }
            InventoryCellModel cell;
            cell.ParentCategory = category;
            cell.Id = EnumToInt(entry.idItem);
            // Without an injected holder the cell still gets a record, built with 0.
            cell.data = _inventoryItemData ? _inventoryItemData->GetItemData(entry.idCategory, cell.Id)
                                           : std::make_shared<InventoryItemDataModel>(entry.idCategory, cell.Id, 0);
            category->items.push_back(std::move(cell));
        }
    }
    // The screen may be popped during the frame.
    Eng::Ref<InventoryScreen> self(this);
    co_await Eng::Tasks::NextFrame();
    if (!self) co_return;
    if (inventoryListAdapter) inventoryListAdapter->ResetData(_Categories);
    if (detailInventoryItemPanel && !_Categories.empty() && _Categories.front()->Count() > 0)
        detailInventoryItemPanel->Renderer((*_Categories.front())[0].data);
}

} // namespace Velk21::Inventory
