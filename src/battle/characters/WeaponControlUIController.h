#pragma once
#include "src/battle/ammunition/Weapon.h"
#include "src/battle/ammunition/WeaponController.h"
#include "src/battle/entity_system/EntityBehaviour.h"
#include "src/battle/input/MonoPointer.h"
#include "src/game_data/records/GameEnums.h"

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace MorvaGames::Ingame::GameCharacter {

// The fire control of one gun kind of the steered soldier: a hold-to-fire area, a shot button
// whose state follows the reload, the bullets left and the reload gauges.
class WeaponControlUIController : public EntitySystem::EntityBehaviour {
public:
    IDInventoryItem idItem = IDInventoryItem::None; // the gun kind this control serves
    Eng::Ref<Eng::Button> btnShot;
    Eng::Ref<InputControl::MonoPointerCallback> pointerShot;
    Eng::Ref<Eng::Text> txtRemainingBullet;      // may be empty
    Eng::Ref<Eng::Image> imgCooldownWeapon;      // may be empty
    Eng::Ref<Eng::Image> imgCooldownWeaponSub;   // may be empty

    Velk43::Ammunition::WeaponController* CurrentWeapon() const { return _weaponController.get(); }
    // Detaches from the gun served so far; a missing controller ends there (the old reference
    // stays). Otherwise serves it: bullets shown, button and gauges set from its reload.
    void Initialize(Velk43::Ammunition::WeaponController* weaponController);
    // Detaches from the served gun and serves none (the soldier steered lacks this kind).
    void Clear();
    // Bullets shown on Ready, Using and Reloading; gauges emptied on Ready (a Gun only).
    void OnChangeStateGun(Velk43::Ammunition::WeaponState state);
    // Hold to fire: press sends true, release (None and PointerUp) false, drag nothing.
    void OnShotJoystick(InputControl::PointerType pointerType);
    // A destroyed served gun drops the soldier pick once; the button and gauges follow the
    // reload.
    void OnUpdate() override;

protected:
    // Adds OnShotJoystick to the hold area.
    void Awake() override;
    void OnDestroy() override;

private:
    void Detach();
    void ShowBullets();
    void FillGauges(float amount);

    Eng::Ref<Velk43::Ammunition::WeaponController> _weaponController;
    Eng::Ref<Velk43::Ammunition::Gun> _weapon;
    Eng::Ref<Velk43::Ammunition::Weapon> _attached;
    Eng::Ref<InputControl::MonoPointerCallback> _pointerHooked;
    bool _destroyedReported = false; // the drop for the served gun went out
};

} // namespace MorvaGames::Ingame::GameCharacter
