#pragma once
#include "src/battle/ammunition/WeaponController.h"
#include "src/battle/hud/MiniMapItemRegisterPayload.h"

#include "engine/core/Component.h"

namespace MorvaGames::Velk21::IngameUICommon {

// Puts its gun on the mini-map: the working icon when it starts, the wrecked one once the gun
// is destroyed.
class MiniMapItem : public Eng::Behaviour {
public:
    Eng::Ref<Velk43::Ammunition::WeaponController> weaponController;
    MiniMapItemRegisterPayload miniMapRegisterAlive; // the icon while the gun works
    MiniMapItemRegisterPayload miniMapRegisterDead;  // the icon once it is destroyed

    // The gun's state handler: publishes the wrecked icon on Destroyed.
    void OnWeaponStateChanged(Velk43::Ammunition::WeaponState state);

protected:
    // Publishes the working icon, then attaches to the gun's state callback.
    void Start() override;
    // Detaches from the gun.
    void OnDestroy() override;

private:
    Eng::Ref<Velk43::Ammunition::Weapon> _attached;
};

} // namespace MorvaGames::Velk21::IngameUICommon
