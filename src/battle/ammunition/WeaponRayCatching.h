#pragma once
#include "src/battle/ammunition/Weapon.h"
#include "src/battle/ammunition/WeaponPayloads.h"

#include "engine/core/Component.h"

namespace MorvaGames::Velk43::Ammunition {

// A gun's pick mark: shown while this gun is the pick and not destroyed; the mark's container
// hides for good once the gun is destroyed.
class WeaponRayCatching : public Eng::Behaviour {
public:
    Eng::Ref<Eng::GameObject> pickedMarkContainer;
    Eng::Ref<Eng::GameObject> pickedMark;
    Eng::Ref<Ammunition::Weapon> weapon;

    // pickedMark is active exactly when the pick is this gun's object and the gun stands.
    void OnPickWeapon(PickWeaponPayload payload);
    // pickedMarkContainer is active exactly when the new state is not Destroyed.
    void OnChangeState(WeaponState state);


protected:
    // Hears picks and the gun's state changes until destroyed.
    void Start() override;
    void OnDestroy() override;

private:
    Eng::Ref<Ammunition::Weapon> _attached;
};

} // namespace MorvaGames::Velk43::Ammunition
