#pragma once
#include "src/front_end/map_battle/ItemBattleView.h"

namespace Velk21::MapBattle {

// One cell of the campaign grid: its view and the battle it last showed.
struct BattleGridItemViewHolder {
    Eng::Ref<ItemBattleView> itemBattleView;
    MapBattleDataModel itemBattleViewModel;
    // Takes the cell's ItemBattleView (on the cell or below it).
    void CollectViews(Eng::GameObject& root) { itemBattleView = root.GetComponentInChildren<ItemBattleView>(); }
    // Keeps the battle and renders it on `screen`'s grid.
    void Rendering(const MapBattleDataModel& model, MapBattleScreen* screen) {
        itemBattleViewModel = model;
        if (itemBattleView) itemBattleView->Render(model, screen);
    }
};

} // namespace Velk21::MapBattle
