#pragma once
#include "src/battle/ammunition/AmmunitionPayloads.h"
#include "src/battle/ammunition/GameBattleInventory.h"
#include "src/battle/ammunition/WeaponController.h"
#include "src/battle/entity_system/EntityBehaviour.h"

#include "engine/di/Container.h"

namespace Velk21::GameBattleController {

// Keeps firing a small-arms weapon while its fire control is held and the stock can pay a shot;
// the weapon itself decides when it can fire. An empty stock ends the hold, so the control must
// be pressed again after a refill.
class AutoShotTriggerInput : public MorvaGames::EntitySystem::EntityBehaviour, public Eng::DI::IInjectable {
public:
    Eng::Ref<MorvaGames::Velk43::Ammunition::WeaponController> weaponController; // the weapon it fires

    bool IsActive() const { return _isActive; }
    // A press or release of the control serving this weapon (matched by the engine instance id
    // of `weaponController`) sets the hold.
    void OnShotDataReceive(MorvaGames::Velk43::Ammunition::ShotDataPayload payload);
    // A destroyed weapon ends the hold.
    void OnWeaponStateChange(MorvaGames::Velk43::Ammunition::WeaponState state);
    void OnUpdate() override;

    void Inject(Eng::DI::IObjectResolver& resolver) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Eng::Ref<MorvaGames::Velk43::Ammunition::GameBattleInventory> _inventory; // reads empty once the stock is gone
    Eng::Ref<MorvaGames::Velk43::Ammunition::Weapon> _attached;
    bool _isActive = false;
};

} // namespace Velk21::GameBattleController
