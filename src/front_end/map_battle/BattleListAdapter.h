#pragma once
#include "src/front_end/map_battle/BattleGridItemViewHolder.h"
#include "src/game_data/records/Catalogues.h"

#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "engine/ui/RecyclingListView.h"

#include <map>
#include <vector>

namespace Velk21::MapBattle {

// Feeds the campaign grid with the battle catalogue, one cell per battle in catalogue order.
class BattleListAdapter : public Eng::Behaviour, public Eng::DI::IInjectable {
public:
    // The recycling grid that shows the cells.
    Eng::Ref<Eng::RecyclingListView> grid;
    Eng::Ref<MapBattleScreen> mapBattleScreen;
    std::vector<MapBattleDataModel> Data;
    // Injected.
    MapBattleDataConfig* _mapBattleDataConfig = nullptr;
    // Injected; handed to every cell the grid makes (cells are copied at run time, on no scope).
    MapBattleDataHolder* _mapBattleDataHolder = nullptr;

    void Inject(Eng::DI::IObjectResolver& resolver) override;
    // Shows the catalogue's battles.
    void RetrieveDataAndUpdate();
    // Replaces the list and rebuilds the visible cells.
    void OnDataRetrieved(const std::vector<MapBattleDataModel>& newItems);

protected:
    void Awake() override;

private:
    void CreateCell(Eng::GameObject& cell);
    void BindCell(Eng::GameObject& cell, int index);
    std::map<const Eng::GameObject*, BattleGridItemViewHolder> _holders;
};

} // namespace Velk21::MapBattle
