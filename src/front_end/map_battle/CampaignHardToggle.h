#pragma once
#include "src/game_data/holders/MapBattleDataHolder.h"

#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "engine/ui/Toggle.h"

namespace Velk21::MapBattle {

// One difficulty toggle of the campaign map; the set sits in one toggle group.
class CampaignHardToggle : public Eng::Behaviour, public Eng::DI::IInjectable {
public:
    // The difficulty this toggle chooses.
    BattleDiffType diffType = BattleDiffType::Normal;
    Eng::Ref<Eng::Toggle> toggleHard;
    // Injected.
    MapBattleDataHolder* _mapBattleDataHolder = nullptr;

    void Inject(Eng::DI::IObjectResolver& resolver) override;
    // Turning on stores this difficulty (saved without waiting); turning off does nothing.
    void OnChangeHard(bool isOn);

protected:
    // Shows the stored difficulty without raising the change, then listens.
    void Start() override;
};

} // namespace Velk21::MapBattle
