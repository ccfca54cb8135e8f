#pragma once
#include "src/battle/ammunition/AimingPayloads.h"
#include "src/battle/ammunition/WeaponController.h"

#include "engine/core/Component.h"

#include <vector>

namespace MorvaGames::Velk43::Ammunition {

// HUD elements shown or hidden by the grab state; a grabbed gun that is destroyed lets go.
class UIGrabbable : public Eng::Behaviour {
public:
    std::vector<Eng::Ref<Eng::GameObject>> uiElements;
    bool isActiveWhenGrabbed = true;
    bool isActiveWhenNotGrabbed = false;

    WeaponController* CurrentWeapon() const { return _weaponController.get(); }
    // Serves the grabbed gun (none on release) and sets every element's visibility.
    void OnGrabbable(GrabbablePayload payload);
    // The served gun destroyed: GrabbablePayload {false, none}.
    void OnChangeState(WeaponState state);


protected:
    // Hears grab changes for the component's lifetime.
    void Awake() override;
    void OnDestroy() override;

private:
    void Detach();

    Eng::Ref<WeaponController> _weaponController;
    Eng::Ref<Weapon> _attached;
};

} // namespace MorvaGames::Velk43::Ammunition
