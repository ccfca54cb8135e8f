/*
 * Keeps the stock a battle is fought with: SetupInventory takes the map's required items out of
 * the player's inventory, shot and loss messages then change the entries, and one of two closing
 * calls settles them. _inventoryItemInGame and _taken are parallel lists filled by SetupInventory,
 * the first holding what is left and the second what was taken. The holders have to be injected
 * before SetupInventory, and SetupInventory has to run before a settlement. Both settlements read
 * the required list again through the id of the map being played, then look its items up in the
 * stock.
 */
#include "src/battle/ammunition/GameBattleInventory.h"

#include "src/core/message/DisposableExtensions.h"
#include "src/core/message/MorvaPipe.h"
#include "src/game_data/holders/InventoryItemDataHolder.h"
#include "src/game_data/holders/MapBattleDataHolder.h"

#include <algorithm>

namespace MorvaGames::Velk43::Ammunition {

using MorvaMessage::DisposableExtensions;
using MorvaMessage::MorvaPipe;

void GameBattleInventory::Inject(Eng::DI::IObjectResolver& resolver) {
    _inventoryItemDataHolder = resolver.Resolve<InventoryItemDataHolder>();
    _mapBattleDataHolder = resolver.Resolve<MapBattleDataHolder>();
}

void GameBattleInventory::Start() {
    // The cast picks the overload that takes the payload, because the method name alone is
    // ambiguous.
    DisposableExtensions::DisposeOnDestroy(
        MorvaPipe::Subscriber<BulletUsingInventoryPayload>(
            this, static_cast<void (GameBattleInventory::*)(BulletUsingInventoryPayload)>(
                      &GameBattleInventory::ChangeQuantityItemInGame)),
        *this);
    DisposableExtensions::DisposeOnDestroy(
        MorvaPipe::Subscriber<ShotDownPayload>(this, &GameBattleInventory::OnShotDownEvent), *this);
}

// Answers an empty list without a holder or a config, so the set-up builds an empty stock and the
// settlements have nothing to loop over.
MapBattleInventoryData GameBattleInventory::RequiredItems() const {
    if (!_mapBattleDataHolder || !_mapBattleDataHolder->mapBattleDataConfig) return {};
    return _mapBattleDataHolder->mapBattleDataConfig->GetRequireBattleItem(_mapBattleDataHolder->idMapPlaying);
}

// The pointer leads into the vector itself, so it must not be kept across SetupInventory, which
// clears and refills that vector.
MapBattleRequireItemData* GameBattleInventory::Find(IDCategoryInventoryItem category, IDInventoryItem item) {
    for (auto& r : _inventoryItemInGame)
        if (r.idCategory == category && r.idInventoryItem == item) return &r;
    return nullptr;
}

int32_t GameBattleInventory::GetQuantityItemInGame(IDCategoryInventoryItem category, IDInventoryItem item) const {
    for (auto& r : _inventoryItemInGame)
        if (r.idCategory == category && r.idInventoryItem == item) return r.requireQuantity;
    return -1;
}

void GameBattleInventory::SetupInventory() {
    const MapBattleInventoryData required = RequiredItems();
    _inventoryItemInGame.clear();
    _taken.clear();
    std::vector<int64_t> before;
    for (const auto& item : required.requireItemData) {
        // A second entry for a pair could count the same drop in the inventory twice, and the
        // lookups would only reach the first one.
        if (Find(item.idCategory, item.idInventoryItem)) continue; // one entry per pair
        _inventoryItemInGame.push_back(item);
        // Has to be read before the take below, as the amount taken is the difference between two
        // readings. Without an inventory both readings are 0, so nothing counts as taken.
        before.push_back(_inventoryItemDataHolder ? _inventoryItemDataHolder->GetQuantityItemPlayerData(
                                                        item.idCategory, EnumToInt(item.idInventoryItem))
                                                  : 0);
    }
    if (_inventoryItemDataHolder && _mapBattleDataHolder && _mapBattleDataHolder->mapBattleDataConfig) {
        // The take happens inside this call; only its save completes later.
        _mapBattleDataHolder->mapBattleDataConfig
            ->ChangeQuantityRequireItem(_inventoryItemDataHolder, _mapBattleDataHolder->idMapPlaying)
            .Forget();
    }
    // What was really taken is what the battle is fought with.
    for (size_t i = 0; i < _inventoryItemInGame.size(); ++i) {
        auto& entry = _inventoryItemInGame[i];
        int64_t after = _inventoryItemDataHolder ? _inventoryItemDataHolder->GetQuantityItemPlayerData(
                                                       entry.idCategory, EnumToInt(entry.idInventoryItem))
                                                 : 0;
        // With a requirement of 30, a drop from 100 to 70 gives 30, and an unchanged inventory
        // gives 0. The upper bound also keeps the value within 32 bits for the cast.
        int64_t taken = std::clamp<int64_t>(before[i] - after, 0, entry.requireQuantity);
        entry.requireQuantity = static_cast<int32_t>(taken);
        _taken.push_back(entry.requireQuantity);
    }
    // Raised last, so that listeners read the quantities really taken and not the requirements.
    OnSetupInventory.Invoke();
}

// Only a test, the stock stays as it is. With 3 left, -3 gives 0 and passes, while -4 gives -1 and
// fails without raising the event.
bool GameBattleInventory::IsCanChangeQuantityItemInGame(IDCategoryInventoryItem category, IDInventoryItem item,
                                                        int32_t quantity) {
    if (auto* entry = Find(category, item))
        return static_cast<int64_t>(entry->requireQuantity) + quantity >= 0;
    OnCantChangeQuantityItemInGame.Invoke(category, item);
    return false;
}

void GameBattleInventory::ChangeQuantityItemInGame(IDCategoryInventoryItem category, IDInventoryItem item,
                                                   int32_t quantity) {
    auto* entry = Find(category, item);
    if (!entry) return;
    // Adding in 64 bits keeps a large change from overflowing before the clamp. With 2 left, a
    // change of -5 ends at 0, and listeners get that 0, not the -5.
    int64_t next = std::clamp<int64_t>(static_cast<int64_t>(entry->requireQuantity) + quantity, 0, INT32_MAX);
    entry->requireQuantity = static_cast<int32_t>(next);
    OnInventoryChange.Invoke(category, item, entry->requireQuantity);
}

void GameBattleInventory::ChangeQuantityItemInGame(BulletUsingInventoryPayload payload) {
    // Amount is added with its sign, so a message that uses up rounds has to carry a negative one.
    ChangeQuantityItemInGame(payload.IdCategory, payload.IdItem, payload.Amount);
}

void GameBattleInventory::OnShotDownEvent(ShotDownPayload payload) {
    if (payload.IsEnemyReport) return;
    ChangeQuantityItemInGame(IDCategoryInventoryItem::Weapon, static_cast<IDInventoryItem>(payload.IDInventory), -1);
}

// Meant to run once per battle: the entries keep their quantities afterwards, so a second call
// would add them to the inventory again.
void GameBattleInventory::ReturnRemainingItemToInventory() {
    const MapBattleInventoryData required = RequiredItems();
    for (const auto& item : required.requireItemData) {
        const int32_t left = GetQuantityItemInGame(item.idCategory, item.idInventoryItem);
        // A negative answer means the stock does not hold the item, so it is neither returned nor
        // reported.
        if (left < 0) continue;
        const int32_t taken = Taken(item.idCategory, item.idInventoryItem);
        if (_inventoryItemDataHolder)
            _inventoryItemDataHolder->ChangeQuantityItemPlayerData(item.idCategory, EnumToInt(item.idInventoryItem),
                                                                   left);
        // Used is measured against what the battle really took, never below 0.
        MorvaPipe::Publish(AllyFirePayload{EnumToInt(item.idInventoryItem), std::max(0, taken - left)});
    }
    // One save after the loop covers all the returned items.
    if (_inventoryItemDataHolder)
        _inventoryItemDataHolder->SaveDataLocalLoggingFailure("GameBattleInventory").Forget();
}

void GameBattleInventory::OnLoseAllInventory() {
    const MapBattleInventoryData required = RequiredItems();
    for (const auto& item : required.requireItemData) {
        const int32_t taken = Taken(item.idCategory, item.idInventoryItem);
        // An item the stock does not hold reads as -1 and is still reported here, as 0 used,
        // whereas the win path skips it.
        MorvaPipe::Publish(AllyFirePayload{EnumToInt(item.idInventoryItem), taken < 0 ? 0 : taken});
    }
}

int32_t GameBattleInventory::Taken(IDCategoryInventoryItem category, IDInventoryItem item) const {
    for (size_t i = 0; i < _inventoryItemInGame.size(); ++i)
        if (_inventoryItemInGame[i].idCategory == category && _inventoryItemInGame[i].idInventoryItem == item)
            return _taken[i];
    return -1;
}

} // namespace MorvaGames::Velk43::Ammunition
