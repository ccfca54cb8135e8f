#pragma once
#include "src/battle/ammunition/GameBattleInventory.h"
#include "src/battle/ammunition/WeaponController.h"
#include "src/battle/ammunition/WeaponPayloads.h"
#include "src/battle/entity_system/EntityBehaviour.h"

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace MorvaGames::Velk43::Ammunition {

// The attack panel of the picked gun: its fire button and reload gauge.
class UICannonAttack : public EntitySystem::EntityBehaviour {
public:
    Eng::Ref<Eng::GameObject> contentUI;
    Eng::Ref<Eng::Button> btnAttack;
    Eng::Ref<Eng::Image> imgCooldownWeapon;
    Eng::Ref<GameBattleInventory> inventory;

    WeaponController* CurrentWeapon() const { return _weaponController.get(); }
    // A gun: serve it and show the panel (hidden for a destroyed gun). No gun: hide the panel
    // and keep the gun served. An object without a controller: serve none and hide.
    void OnPickWeapon(PickWeaponPayload payload);
    // Fires the served gun when it is not reloading and the stock can pay one shot (a scene
    // without a stock does not check the payment).
    void OnAttackCurrentWeapon();
    // A destroyed served gun clears the pick; the button and gauge follow the reload.
    void OnUpdate() override;

protected:
    // Hides the panel, binds the button and hears picks.
    void Awake() override;

private:
    void FillGauge(const Weapon& w);

    Eng::Ref<WeaponController> _weaponController;
    bool _isInteractable = false;
};

} // namespace MorvaGames::Velk43::Ammunition
