/*
 * Draws one battle cell from the player's progress and passes taps on to the screen. Render must
 * come first, because it stores the progress entry and the screen that SetUpUI and the tap handler
 * use.
 */
#include "src/front_end/map_battle/ItemBattleView.h"

#include "src/core/language/LocaleMapBattleHelper.h"
#include "src/front_end/map_battle/BattleDifficulty.h"
#include "src/front_end/map_battle/MapBattleScreen.h"

namespace Velk21::MapBattle {

void ItemBattleView::Inject(Eng::DI::IObjectResolver& resolver) {
    mapBattleDataHolder = resolver.TryResolve<MapBattleDataHolder>();
}

void ItemBattleView::Awake() {
    if (btnOpenDetailBattle)
        btnOpenDetailBattle->onClick.AddListener(Eng::Event<>::Handler::Bind(this, &ItemBattleView::OnOpenDetailBattle));
}

void ItemBattleView::Render(const MapBattleDataModel& model, MapBattleScreen* screen) {
    // The catalogue model supplies just the id; what is shown comes from the progress holder, or
    // from a default entry without one.
    _mapBattleData = mapBattleDataHolder ? mapBattleDataHolder->GetBattleData(model.idBattle) : MapBattleData{};
    _mapBattleScreen = screen;
    // The difficulty is read at render time, so a later change appears only when the cell is
    // rendered again.
    const MapBattlePlayStatus status = _mapBattleData.GetBattleStatus(CurrentDifficulty(mapBattleDataHolder));
    if (itemStatusBattleView) itemStatusBattleView->SetUp(model.idBattle, status, _mapBattleData.configPlayStatus);
    SetUpUI();
}

void ItemBattleView::SetUpUI() {
    if (txtNameBattle) txtNameBattle->SetText(MorvaGames::LocaleMapBattleHelper::GetLocalizeName(_mapBattleData.idBattle));
}

void ItemBattleView::OnOpenDetailBattle() {
    // Before the first Render, or once the screen is gone, a tap does nothing.
    if (_mapBattleScreen) _mapBattleScreen->OnClickOpenDetailBattle(_mapBattleData.idBattle);
}

} // namespace Velk21::MapBattle
