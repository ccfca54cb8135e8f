#pragma once
#include "src/battle/ammunition/GameBattleInventory.h"
#include "src/game_data/report_views/InventoryStatView.h"

#include "engine/core/Component.h"

#include <map>
#include <vector>

namespace MorvaGames::Velk43::Ammunition {

// The HUD rows of the ammunition left in the battle stock: one row per ammunition item, in the
// stock's order, as far as there are rows.
class GameBattleInventoryUI : public Eng::Behaviour {
public:
    Eng::Ref<GameBattleInventory> inventory;
    std::vector<Eng::Ref<InventoryStatView>> bulletRemainView;

    // Maps the stock's ammunition items to the rows in order and shows their quantities.
    void Setup();
    // An ammunition item with a row shows its new quantity; anything else is ignored.
    void OnInventoryChange(IDCategoryInventoryItem category, IDInventoryItem item, int32_t amount);


protected:
    // Listens to the stock's changes and set-up.
    void Awake() override;
    void OnDestroy() override;

private:
    std::map<IDInventoryItem, Eng::Ref<InventoryStatView>> _bulletViewDict;
    Eng::Ref<GameBattleInventory> _attached;
};

} // namespace MorvaGames::Velk43::Ammunition
