/*
 * Builds the data holders of a test battle in memory and lets the scope inject them into its
 * stock. Supply fills both holders before Build(), because Configure registers only those that
 * exist, and sets up the stock last, once it has been injected.
 */
#include "content/battle/TestBattleScope.h"

#include "src/game_data/holders/InventoryItemDataHolder.h"
#include "src/game_data/holders/MapBattleDataHolder.h"

namespace Content {

void TestBattleScope::Supply(const std::vector<MapBattleRequireItemData>& items) {
    auto catalogue = std::make_shared<InventoryItemDataConfig>();
    for (const auto& item : items) {
        InventoryConfigDataModel owned;
        owned.idCategory = item.idCategory;
        owned.idItem = item.idInventoryItem;
        owned.quantityPack = 1;
        // Owned and required amounts come from the same number, so the supply covers the battle
        // exactly.
        owned.defaultValue = item.requireQuantity;
        catalogue->data.push_back(owned);
    }
    _inventory = std::make_shared<InventoryItemDataHolder>();
    _inventory->fileName = kSupplyFile;
    _inventory->inventoryItemDataConfig = catalogue;
    auto record = std::make_shared<InventoryItemDataRuntime>();
    record->DataRuntime = catalogue->DefaultData(true);
    _inventory->data = std::move(record);
    _inventory->DoneLoadData();

    auto battles = std::make_shared<MapBattleDataConfig>();
    MapBattleInventoryData need;
    // The same id as idMapPlaying below, which ties this requirement to the battle being played.
    need.idBattle = IDMapBattle::None;
    need.requireItemData = items;
    battles->mapInventoryData = {need};
    _battles = std::make_shared<MapBattleDataHolder>();
    _battles->mapBattleDataConfig = battles;
    _battles->idMapPlaying = IDMapBattle::None;

    // Must be listed before Build() for the stock to be injected by it.
    if (auto* s = stock.get()) autoInjectComponents.emplace_back(static_cast<Eng::Component*>(s));
    Build();
    if (auto* s = stock.get()) s->SetupInventory();
}

void TestBattleScope::Configure(Eng::DI::ContainerBuilder& builder) {
    LifetimeScope::Configure(builder);
    if (auto* s = stock.get()) builder.RegisterInstance(*s);
    if (_inventory) builder.RegisterInstance(_inventory);
    if (_battles) builder.RegisterInstance(_battles);
}

} // namespace Content
