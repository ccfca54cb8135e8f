#pragma once
#include "src/battle/characters/AnimationStateWeapon.h"
#include "src/battle/characters/ArmyAnimator.h"
#include "src/battle/characters/ArmyStateController.h"
#include "src/battle/characters/CharacterPayloads.h"
#include "src/battle/entity_system/Entity2DHorizontalMovement.h"
#include "src/battle/entity_system/LifeEntityController.h"

#include "engine/physics2d/Collider2D.h"

#include <vector>

namespace MorvaGames::Ingame::GameCharacter {

// A soldier: its movement, health, guns and animated body, and whether the player steers it.
// A fresh soldier sits. Firing a gun configured with an action state shows that state and holds
// the soldier still until the gun pauses or reloads; death destroys its guns and hands the
// player's control on.
class ArmyController : public EntitySystem::EntityBehaviour {
public:
    Eng::Ref<EntityBehaviours::Entity2DHorizontalMovement> entity2DHorizontalMovement; // may be empty
    std::vector<AnimationStateWeapon> weaponAnimController; // its guns and the states they show
    Eng::Ref<Velk43::Ammunition::WeaponController> mainWeaponController; // the gun the AI fires
    Eng::Ref<EntityLife::LifeEntityController> lifeController; // its health; its death runs OnDied
    Eng::Ref<Eng::GameObject> pickMarker; // shown while the player steers this soldier
    Eng::Ref<ArmyAnimator> armyAnimator; // its clip switcher (the posture lives there)
    Eng::Ref<ArmyStateController> armyStateController; // its state
    Eng::Ref<Eng::Collider2D> moveCollider; // no use of its own
    Eng::Ref<Eng::Collider2D> hitCollider;  // on only while the player steers this soldier
    int32_t armyId = 0;                     // index in its manager's list

    const std::vector<AnimationStateWeapon>& WeaponAnimController() const { return weaponAnimController; }
    Velk43::Ammunition::WeaponController* MainWeaponController() const { return mainWeaponController.get(); }
    EntityLife::LifeEntityController* LifeController() const { return lifeController.get(); }
    EntityBehaviours::Entity2DHorizontalMovement* Movement() const { return entity2DHorizontalMovement.get(); }
    // The movement has a joystick attached.
    bool IsPlayerControlling() const;
    bool IsAlive() const;
    // The state, or None without a state controller.
    ArmyState CurrentState() const;
    // The posture (Idle without an animator).
    ArmyState CurrentBase() const;

    void SetState(ArmyState state);
    // Toggles the posture (only with an animator).
    void SitDown();
    void Idle() { SetState(ArmyState::Idle); }
    // Sitting: stands up instead. Otherwise Jump and the movement's jump.
    void Jump();
    void SetJoystick(InputControl::JoystickBase* joystick);
    void OnPickCharacter(PickCharacterPayload data);
    void OnDied();
    void OnJumpEnd();
    void OnChangeStateWeapon(const AnimationStateWeapon& entry, Velk43::Ammunition::WeaponState state);

    // Run while moving on the ground; back to the posture when the run stops.
    void OnUpdate() override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void DeactivateBody();

    struct GunHook {
        Eng::Ref<Velk43::Ammunition::Weapon> weapon;
        Eng::Delegate<void(Velk43::Ammunition::WeaponState)> handler;
    };
    std::vector<GunHook> _gunHooks;
    Eng::Ref<EntityLife::LifeEntityController> _diedHooked;
};

} // namespace MorvaGames::Ingame::GameCharacter
