#pragma once
// The test battle's injection scope: a battle stock of its own, filled from a supply kept in
// memory (the player's inventory is never touched), so that the squads' guns are paid from it
// and held fire works as in a campaign battle.
#include "src/battle/ammunition/GameBattleInventory.h"
#include "src/game_data/records/CatalogueRecords.h"

#include "engine/di/LifetimeScope.h"

#include <memory>
#include <vector>

class InventoryItemDataHolder;
class MapBattleDataHolder;

namespace Content {

class TestBattleScope : public Eng::DI::LifetimeScope {
public:
    // The data file the supply is saved to when the stock takes its items (never read back).
    static constexpr const char* kSupplyFile = "test_battle_supply";

    // The scene's stock, registered and injected with the supply's holders.
    Eng::Ref<MorvaGames::Velk43::Ammunition::GameBattleInventory> stock;

    // Sets what the battle requires (one entry per item; the supply holds exactly that much),
    // builds the scope and fills the stock from the supply.
    void Supply(const std::vector<MapBattleRequireItemData>& items);

protected:
    void Configure(Eng::DI::ContainerBuilder& builder) override;

private:
    std::shared_ptr<InventoryItemDataHolder> _inventory;
    std::shared_ptr<MapBattleDataHolder> _battles;
};

} // namespace Content
