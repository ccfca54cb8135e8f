/*
 * Connects the battle catalogue to a recycling grid. Awake hooks up the two cell callbacks,
 * RetrieveDataAndUpdate copies the catalogue into Data and sets the count, and the callbacks then
 * create cells and fill them by index.
 */
#include "src/front_end/map_battle/BattleListAdapter.h"

#include "engine/core/GameObject.h"

namespace Velk21::MapBattle {

void BattleListAdapter::Inject(Eng::DI::IObjectResolver& resolver) {
    _mapBattleDataConfig = resolver.TryResolve<MapBattleDataConfig>();
    _mapBattleDataHolder = resolver.TryResolve<MapBattleDataHolder>();
}

void BattleListAdapter::Awake() {
    // A list supplied before this point is discarded, so data has to be retrieved after Awake.
    Data.clear();
    if (!grid) grid = gameObject().GetComponent<Eng::RecyclingListView>();
    if (!grid) return;
    grid->onCreateCell = Eng::Delegate<void(Eng::GameObject&)>::Bind(this, &BattleListAdapter::CreateCell);
    grid->onBindCell = Eng::Delegate<void(Eng::GameObject&, int)>::Bind(this, &BattleListAdapter::BindCell);
}

void BattleListAdapter::RetrieveDataAndUpdate() {
    if (_mapBattleDataConfig) OnDataRetrieved(_mapBattleDataConfig->data);
    else OnDataRetrieved({});
}

void BattleListAdapter::OnDataRetrieved(const std::vector<MapBattleDataModel>& newItems) {
    // Data is replaced before the count changes because BindCell reads from it by index.
    Data = newItems;
    if (grid) grid->SetCount(static_cast<int>(Data.size()));
}

void BattleListAdapter::CreateCell(Eng::GameObject& cell) {
    // Holders are keyed by the cell's address, which lets a recycled cell find its view again
    // without another search.
    BattleGridItemViewHolder& holder = _holders[&cell];
    holder.CollectViews(cell);
    // A holder the view already has is kept.
    if (holder.itemBattleView && !holder.itemBattleView->mapBattleDataHolder)
        holder.itemBattleView->mapBattleDataHolder = _mapBattleDataHolder;
}

void BattleListAdapter::BindCell(Eng::GameObject& cell, int index) {
    if (index < 0 || index >= static_cast<int>(Data.size())) return;
    _holders[&cell].Rendering(Data[static_cast<size_t>(index)], mapBattleScreen.get());
}

} // namespace Velk21::MapBattle
