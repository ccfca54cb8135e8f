/*
 * Mirrors the ammunition part of the battle stock in a fixed list of rows. The stock's set-up
 * event fills the rows and records which item each one shows, and later change events use that map
 * to update a single row.
 */
#include "src/battle/ammunition/GameBattleInventoryUI.h"

namespace MorvaGames::Velk43::Ammunition {

using ChangeHandler = Eng::Delegate<void(IDCategoryInventoryItem, IDInventoryItem, int32_t)>;
using SetupHandler = Eng::Delegate<void()>;

void GameBattleInventoryUI::Awake() {
    if (auto* stock = inventory.get()) {
        stock->OnInventoryChange += ChangeHandler::Bind(this, &GameBattleInventoryUI::OnInventoryChange);
        stock->OnSetupInventory += SetupHandler::Bind(this, &GameBattleInventoryUI::Setup);
        _attached = stock;
    }
}

void GameBattleInventoryUI::OnDestroy() {
    // Detaches from the stock remembered in Awake, so reassigning `inventory` in between does not
    // leave handlers behind.
    if (auto* stock = _attached.get()) {
        stock->OnInventoryChange -= ChangeHandler::Bind(this, &GameBattleInventoryUI::OnInventoryChange);
        stock->OnSetupInventory -= SetupHandler::Bind(this, &GameBattleInventoryUI::Setup);
    }
}

void GameBattleInventoryUI::Setup() {
    _bulletViewDict.clear();
    auto* stock = inventory.get();
    if (!stock) return;
    size_t index = 0;
    for (const auto& record : stock->InventoryItemInGame()) {
        if (record.idCategory != IDCategoryInventoryItem::Bullet) continue;
        // Ammunition beyond the last row gets no map entry, so its later changes are ignored.
        if (index >= bulletRemainView.size()) break;
        if (auto* row = bulletRemainView[index].get()) {
            row->Setup(record.idInventoryItem, record.requireQuantity);
            _bulletViewDict[record.idInventoryItem] = row;
        }
        // Counts empty row slots too: if slot 0 is empty, the first item goes unshown and the
        // second still lands in slot 1.
        ++index;
    }
}

void GameBattleInventoryUI::OnInventoryChange(IDCategoryInventoryItem category, IDInventoryItem item, int32_t amount) {
    if (category != IDCategoryInventoryItem::Bullet) return;
    auto it = _bulletViewDict.find(item);
    if (it == _bulletViewDict.end()) return;
    if (auto* row = it->second.get()) row->UpdateCount(amount);
}

} // namespace MorvaGames::Velk43::Ammunition
