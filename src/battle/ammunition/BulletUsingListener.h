#pragma once
#include "src/battle/ammunition/GameBattleInventory.h"
#include "src/battle/ammunition/WeaponController.h"
#include "src/battle/control/GameState.h"

#include "engine/core/Component.h"
#include "engine/di/Container.h"

namespace MorvaGames::Velk43::Ammunition {

// Charges one weapon's ammunition to the battle stock: per shot (at each Using), or a whole
// magazine at a time (the first magazine when it starts, then one at each Reloading). A weapon
// the stock cannot pay becomes Unavailable. At a win, a magazine weapon gives back to the stock
// what it was charged and has not fired.
class BulletUsingListener : public Eng::Behaviour, public Eng::DI::IInjectable {
public:
    // After the stock (and the battle logic that builds it) has started.
    static constexpr int kExecutionOrder = 100;
    int ExecutionOrder() const override { return kExecutionOrder; }

    Eng::Ref<WeaponController> weaponController; // its ammunition and per-shot price are charged
    bool isReloading = false; // true: charged per magazine; false: per shot

    // The controller's weapon as a gun, or nullptr.
    Gun* Weapon() const;

    void OnWeaponStateChange(WeaponState state);
    void OnGameStateChange(EntitySystem::GameStatePayload payload);

    void Inject(Eng::DI::IObjectResolver& resolver) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Makes the weapon Unavailable unless it already is.
    void StopWeapon();

    Eng::Ref<GameBattleInventory> _inventory; // reads empty once the stock is gone
    Eng::Ref<Ammunition::Weapon> _attached; // the weapon whose callback we joined
    int32_t _magazineCharge = 0;            // bullets charged for the magazine loaded or loading
};

} // namespace MorvaGames::Velk43::Ammunition
