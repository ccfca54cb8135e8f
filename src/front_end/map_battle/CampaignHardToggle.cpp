/*
 * Ties one toggle to one difficulty: Start copies the stored choice into the toggle, and later
 * changes flow back to the holder.
 */
#include "src/front_end/map_battle/CampaignHardToggle.h"

namespace Velk21::MapBattle {

void CampaignHardToggle::Inject(Eng::DI::IObjectResolver& resolver) {
    _mapBattleDataHolder = resolver.TryResolve<MapBattleDataHolder>();
}

void CampaignHardToggle::Start() {
    if (!toggleHard) return;
    if (_mapBattleDataHolder && _mapBattleDataHolder->Data())
        toggleHard->SetIsOnWithoutNotify(_mapBattleDataHolder->Data()->currentDiffType == diffType);
    // Listening starts after the initial state is set.
    toggleHard->onValueChanged.AddListener(Eng::Event<bool>::Handler::Bind(this, &CampaignHardToggle::OnChangeHard));
}

void CampaignHardToggle::OnChangeHard(bool isOn) {
    // The toggle being switched off writes nothing, so the newly chosen one alone decides the
    // stored value.
    if (isOn && _mapBattleDataHolder) _mapBattleDataHolder->SetCurrentHardType(diffType);
}

} // namespace Velk21::MapBattle
