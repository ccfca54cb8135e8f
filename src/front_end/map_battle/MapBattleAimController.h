#pragma once
#include "src/game_data/holders/MapBattleDataHolder.h"
#include "src/game_data/records/Catalogues.h"

#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

#include <memory>
#include <string>
#include <vector>

namespace Velk21::MapBattle {

// A battle's place on the drawn map and its marker flag.
struct AimBattleConfig {
    IDMapBattle iDMapBattle = IDMapBattle::None;
    Eng::Ref<Eng::Transform> tfAim;
    Eng::Ref<Eng::Image> flagHold;
};

// The map of the campaign screen: marker flags per battle, the aim marker over the chosen battle
// and the detail sheet's texts and play button.
class MapBattleAimController : public Eng::Behaviour, public Eng::DI::IInjectable {
public:
    // Seconds of the aim marker's fade and scale when the sheet opens or closes.
    static constexpr float kAimDuration = 0.2f;
    // Seconds a refusal toast stays.
    static constexpr float kToastSeconds = 1.5f;

    std::shared_ptr<const FlagHoldConfig> flagHoldConfig;
    std::vector<AimBattleConfig> aimBattleConfigs;
    Eng::Ref<Eng::Transform> aimMapBattle;
    Eng::Ref<Eng::CanvasGroup> cGAimMapBattle;
    Eng::Ref<Eng::Text> txtAimNameBattle;
    Eng::Ref<Eng::Text> txtNameBattle;
    Eng::Ref<Eng::Text> txtDescriptionBattle;
    // The battle grid, hidden while the sheet is open.
    Eng::Ref<Eng::CanvasGroup> gridCanvasGroup;
    Eng::Ref<Eng::CanvasGroup> overlayAim;
    Eng::Ref<Eng::Button> btnPlay;
    Eng::Ref<Eng::Image> imgLockIcon;
    MapBattleData _battleData;
    std::string toastLockBattleStr;
    std::string toastCommingSoonBattleStr;
    // Injected.
    MapBattleDataHolder* _mapBattleData = nullptr;

    void Inject(Eng::DI::IObjectResolver& resolver) override;
    // Moves the marker to the battle, keeps its progress and fills the sheet's texts and lock.
    void SetupInfoBattle(IDMapBattle id);
    // The battle's anchor on the map, or nullptr when it has no entry.
    Eng::Transform* GetAimTransform(IDMapBattle id) const;
    // The battle's entry, or nullptr.
    const AimBattleConfig* GetAimBattleConfig(IDMapBattle id) const;
    // Opening shows the marker (and then hides the grid); closing shows the grid and hides the
    // marker. A change during the previous animation cuts it short; the last change wins.
    void OnChangeSheetDetailBattleStatus(bool isOn);
    // Refuses a coming-soon or locked battle with a toast, else pushes the ready screen for it.
    void OnClickPlay();

protected:
    void Awake() override;
    void Start() override;

private:
    Eng::Task<void> PlayRoutine(IDMapBattle id);
    Eng::Tweener _fade;
    Eng::Tweener _scale;
};

} // namespace Velk21::MapBattle
