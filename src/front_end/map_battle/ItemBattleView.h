#pragma once
#include "src/front_end/map_battle/ItemStatusBattleView.h"
#include "src/game_data/holders/MapBattleDataHolder.h"

#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace Velk21::MapBattle {

class MapBattleScreen;

// One cell of the campaign grid: flag, name and status of a battle at the current difficulty.
class ItemBattleView : public Eng::Behaviour, public Eng::DI::IInjectable {
public:
    Eng::Ref<Eng::Text> txtNameBattle;
    Eng::Ref<ItemStatusBattleView> itemStatusBattleView;
    Eng::Ref<Eng::Button> btnOpenDetailBattle;
    Eng::Ref<MapBattleScreen> _mapBattleScreen;
    MapBattleData _mapBattleData;
    // Injected.
    MapBattleDataHolder* mapBattleDataHolder = nullptr;

    void Inject(Eng::DI::IObjectResolver& resolver) override;
    // Shows the battle's progress entry (an all-zero one when it has none) on `screen`'s grid.
    void Render(const MapBattleDataModel& model, MapBattleScreen* screen);
    // Writes the battle's localised name.
    void SetUpUI();
    // Opens the detail sheet of the shown battle.
    void OnOpenDetailBattle();

protected:
    void Awake() override;
};

} // namespace Velk21::MapBattle
