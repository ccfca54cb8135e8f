#pragma once
#include "src/front_end/inventory/DetailInventoryItemPanel.h"
#include "src/front_end/inventory/InventoryCategoryModel.h"
#include "src/front_end/inventory/InventoryListAdapter.h"
#include "src/game_data/holders/InventoryItemDataHolder.h"
#include "src/ui/screens/Screen.h"

#include "engine/di/Container.h"
#include "engine/tasks/Task.h"

#include <map>
#include <memory>
#include <vector>

namespace Velk21::Inventory {

// "prefab_inventory_screen": every catalogue item in a grid grouped by category, with the
// owned quantities, and a detail panel to look at an item and buy packs of it.
class InventoryScreen : public MorvaGames::Core::UINavigator::Screen, public Eng::DI::IInjectable {
public:
    Eng::Ref<InventoryListAdapter> inventoryListAdapter;
    // The item catalogue.
    std::shared_ptr<const InventoryItemDataConfig> inventoryItemDataConfig;
    Eng::Ref<DetailInventoryItemPanel> detailInventoryItemPanel;
    // The grid's categories in the order the catalogue first names them.
    std::vector<std::shared_ptr<const InventoryCategoryModel>> _Categories;
    std::map<IDCategoryInventoryItem, std::shared_ptr<InventoryCategoryModel>> dataConvert;
    // Injected through Construct.
    InventoryItemDataHolder* _inventoryItemData = nullptr;

    void Inject(Eng::DI::IObjectResolver& resolver) override;
    void Construct(InventoryItemDataHolder* inventoryItemDataAsset) { _inventoryItemData = inventoryItemDataAsset; }
    // Builds the categories from the catalogue and the holder's records; a frame later fills
    // the grid and opens the panel on the first item.
    Eng::Task<void> InitData();

protected:
    void Start() override;
};

} // namespace Velk21::Inventory
