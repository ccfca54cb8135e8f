#pragma once
#include "src/battle/ammunition/Weapon.h"
#include "src/battle/entity_system/EntityBehaviour.h"

namespace MorvaGames::Velk43::Ammunition {

// A gun's reload bar in the world: shown only while the gun reloads, its width shrinking with
// the time left.
class WeaponUIController : public EntitySystem::EntityBehaviour {
public:
    Eng::Ref<Ammunition::Weapon> weapon;
    Eng::Ref<Eng::Transform> cooldownBar;
    Eng::Ref<Eng::Transform> cooldownBarParent;

    // The bar's parent is active exactly while the gun reloads.
    void OnChangeState(WeaponState state);
    // While the gun cools down: width = remembered width x time left / reload time.
    void OnUpdate() override;

protected:
    // Remembers the bar's width, collapses it and listens to the gun.
    void Awake() override;
    void OnDestroy() override;

private:
    float _originalCooldownBarScaleX = 1.0f;
    Eng::Ref<Ammunition::Weapon> _attached;
};

} // namespace MorvaGames::Velk43::Ammunition
