#pragma once
#include "src/battle/ammunition/Weapon.h"

#include "engine/core/Component.h"

#include <cstdint>

namespace MorvaGames::Velk43::Ammunition {

// Shows a gun's grab handle while a soldier stands in the gun's trigger.
class GrabbableWeapon : public Eng::Behaviour {
public:
    Eng::Ref<Eng::GameObject> grabbableTrigger; // the grab handle
    Eng::Ref<Ammunition::Weapon> weapon;
    uint32_t targetLayers = 0; // layers of what may grab (the soldiers)

    // A standing gun shows its handle to a collider of targetLayers.
    void OnTriggerEnter2D(Eng::Collider2D& other) override;
    // Such a collider leaving hides the handle (also for a destroyed gun).
    void OnTriggerExit2D(Eng::Collider2D& other) override;


private:
    bool IsTarget(const Eng::Collider2D& other) const;
};

} // namespace MorvaGames::Velk43::Ammunition
