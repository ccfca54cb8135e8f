#pragma once
#include "src/battle/ammunition/AmmunitionPayloads.h"
#include "src/battle/ammunition/WeaponPayloads.h"
#include "src/game_data/records/CatalogueRecords.h"

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/di/Container.h"

#include <climits>
#include <cstdint>
#include <vector>

class InventoryItemDataHolder;
class MapBattleDataHolder;

namespace MorvaGames::Velk43::Ammunition {

// The battle's stock: the items the battle requires, taken out of the player's inventory when
// the battle starts, charged by shots and losses, and settled when the battle ends. A quantity
// never goes below 0; the stock holds exactly the battle's required items, in their list order.
class GameBattleInventory : public Eng::Behaviour, public Eng::DI::IInjectable {
public:
    // It starts (and subscribes) before the components that charge it.
    static constexpr int kExecutionOrder = -100;
    int ExecutionOrder() const override { return kExecutionOrder; }

    // Raised with the new quantity after every change of a quantity.
    Eng::Event<IDCategoryInventoryItem, IDInventoryItem, int32_t> OnInventoryChange;
    // Raised once the stock is built.
    Eng::Event<> OnSetupInventory;
    // Raised when a check asks about an item the stock does not hold.
    Eng::Event<IDCategoryInventoryItem, IDInventoryItem> OnCantChangeQuantityItemInGame;

    // The stock's records in the required-item order (requireQuantity is the current quantity).
    const std::vector<MapBattleRequireItemData>& InventoryItemInGame() const { return _inventoryItemInGame; }
    // The current quantity of an item, or -1 when the stock does not hold it.
    int32_t GetQuantityItemInGame(IDCategoryInventoryItem category, IDInventoryItem item) const;

    // Builds the stock from the battle being played and takes its items out of the inventory.
    // Each entry holds what the take actually removed: the full requirement, or 0 for an item
    // the player did not have enough of (nothing is created from nothing at a win).
    void SetupInventory();
    // Held: whether quantity now + `quantity` is at least 0. Not held: raises
    // OnCantChangeQuantityItemInGame and answers false.
    bool IsCanChangeQuantityItemInGame(IDCategoryInventoryItem category, IDInventoryItem item, int32_t quantity);
    // Held: quantity := max(0, quantity + `quantity`), then OnInventoryChange. Not held: nothing.
    void ChangeQuantityItemInGame(IDCategoryInventoryItem category, IDInventoryItem item, int32_t quantity);
    void ChangeQuantityItemInGame(BulletUsingInventoryPayload payload);
    // One of the player's weapons was destroyed: one less of it (enemy reports change nothing).
    void OnShotDownEvent(ShotDownPayload payload);
    // Win: each required item's stock goes back to the inventory and its use (taken minus left)
    // goes out as AllyFirePayload; then the inventory save is started.
    void ReturnRemainingItemToInventory();
    // Lose: every required item goes out as used in full (all that was taken); nothing returns
    // and nothing is saved.
    void OnLoseAllInventory();

    void Inject(Eng::DI::IObjectResolver& resolver) override;

protected:
    void Start() override;

private:
    MapBattleInventoryData RequiredItems() const;
    MapBattleRequireItemData* Find(IDCategoryInventoryItem category, IDInventoryItem item);
    // What the take removed of an item at the start (-1 when the stock does not hold it).
    int32_t Taken(IDCategoryInventoryItem category, IDInventoryItem item) const;

    InventoryItemDataHolder* _inventoryItemDataHolder = nullptr;
    MapBattleDataHolder* _mapBattleDataHolder = nullptr;
    std::vector<MapBattleRequireItemData> _inventoryItemInGame;
    std::vector<int32_t> _taken; // per entry
};

} // namespace MorvaGames::Velk43::Ammunition
