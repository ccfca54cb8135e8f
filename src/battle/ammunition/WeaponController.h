#pragma once
#include "src/battle/ammunition/RotateController.h"
#include "src/battle/ammunition/WeaponPayloads.h"
#include "src/game_data/records/GameEnums.h"

#include "src/core/message/IDisposable.h"

#include "engine/core/Component.h"

#include <cstdint>
#include <memory>

namespace MorvaGames::Velk43::Ammunition {

// Sits beside a weapon: its item identity and the ammunition it is charged in the battle stock,
// the focus handling and the facing. OnAttackWeapon() is the one entry through which controls,
// auto-fire and soldier AI fire a weapon.
class WeaponController : public Eng::Behaviour {
public:
    IDCategoryInventoryItem idCategoryWeapon = IDCategoryInventoryItem::Weapon;
    IDInventoryItem idItemWeapon = IDInventoryItem::None;
    Eng::Ref<Ammunition::Weapon> weapon;
    Eng::Ref<Ammunition::RotateController> rotateController; // optional
    IDCategoryInventoryItem idCategory = IDCategoryInventoryItem::Bullet;
    IDInventoryItem idItem = IDInventoryItem::None;
    int32_t quantityPerShot = 1; // ammunition units per shot

    Ammunition::Weapon* Weapon() const { return weapon.get(); }
    Ammunition::RotateController* RotateController() const { return rotateController.get(); }
    IDCategoryInventoryItem IdCategory() const { return idCategory; }
    IDInventoryItem IdItem() const { return idItem; }
    IDCategoryInventoryItem IdCategoryWeapon() const { return idCategoryWeapon; }
    IDInventoryItem IdItemWeapon() const { return idItemWeapon; }
    int32_t QuantityPerShot() const { return quantityPerShot; }

    // Fires the weapon (its Using()) when it exists.
    void OnAttackWeapon();
    // When the payload names this weapon: track it with the camera (released on snap, bottom
    // offset), then announce it as the picked gun.
    void OnPickWeapon(FocusWeaponPayload payload);
    // Turns this object 0 degrees about y for Right, 180 for Left (the graphics mirror), then
    // sets the weapon's direction.
    void SetDirection(WeaponDirection direct);

protected:
    // Subscribes OnPickWeapon to FocusWeaponPayload until disabled or destroyed.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The focus subscription of the current enable: one at a time however often the controller
    // is enabled. A copied controller starts without one.
    struct FocusSubscription {
        std::shared_ptr<MorvaMessage::IDisposable> handle;
        FocusSubscription() = default;
        FocusSubscription(const FocusSubscription&) {}
        FocusSubscription& operator=(const FocusSubscription&) { return *this; }
    };
    FocusSubscription _focus;
};

} // namespace MorvaGames::Velk43::Ammunition
