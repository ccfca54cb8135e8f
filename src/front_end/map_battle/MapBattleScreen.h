#pragma once
#include "src/front_end/map_battle/BattleListAdapter.h"
#include "src/front_end/map_battle/MapBattleAimController.h"
#include "src/ui/screens/Screen.h"
#include "src/ui/sheets/DynamicSheetContainer.h"

#include "engine/anim/AnimationSequencePlayer.h"
#include "engine/ui/Toggle.h"

namespace Velk21::MapBattle {

// "prefab_map_battle_screen": the campaign's battles as a grid over a drawn map, with a detail
// sheet per battle.
class MapBattleScreen : public MorvaGames::Core::UINavigator::Screen {
public:
    Eng::Ref<Eng::AnimationSequencePlayer> animationSequencer;
    Eng::Ref<MorvaGames::Core::UINavigator::DynamicSheetContainer> sheetDetailBattle;
    Eng::Ref<Eng::Toggle> toggleSheetDetailBattle;
    Eng::Ref<MapBattleAimController> mapBattleAimController;
    Eng::Ref<BattleListAdapter> battleListAdapter;

    using Screen::OnPopEnter;
    using Screen::OnPushEnter;
    // The push-enter transition, then the entrance sequence (not awaited).
    Eng::Task<void> OnPushEnter() override;
    // Coming back from the ready screen plays the same entrance as a push.
    Eng::Task<void> OnPopEnter() override;
    // Fills the detail sheet for the battle and opens it.
    void OnClickOpenDetailBattle(IDMapBattle iDMapBattle);
    // The sheet toggle's handler: runs the marker animation.
    void OnChangeSheetDetailBattleStatus(bool isOn);

protected:
    void Awake() override;
    void Start() override;

private:
    Eng::Task<void> FillGridNextFrame();
};

} // namespace Velk21::MapBattle
