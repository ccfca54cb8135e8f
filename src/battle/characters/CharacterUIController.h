#pragma once
#include "src/battle/characters/AnimationStateWeapon.h"
#include "src/battle/characters/ArmyController.h"
#include "src/battle/characters/CharacterPayloads.h"
#include "src/battle/characters/WeaponControlUIController.h"
#include "src/battle/entity_system/EntityBehaviour.h"
#include "src/battle/input/JoystickBase.h"
#include "src/battle/input/MonoPointer.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

#include <map>
#include <vector>

namespace MorvaGames::Ingame::GameCharacter {

// The panel of the soldier the player steers: the joystick goes to the picked soldier, each
// fire control serves that soldier's gun of its kind, and the jump, sit and next/previous
// buttons act on it.
class CharacterUIController : public EntitySystem::EntityBehaviour {
public:
    Eng::Ref<Eng::CanvasGroup> viewUI;
    Eng::Ref<InputControl::JoystickBase> joystickBase;
    Eng::Ref<Eng::Button> btnShot; // laid out here; bound by nobody
    Eng::Ref<InputControl::MonoPointerCallback> jumpButton;
    Eng::Ref<InputControl::MonoPointerCallback> sitButton;
    Eng::Ref<InputControl::MonoPointerCallback> sitSubButton;
    std::vector<Eng::Ref<WeaponControlUIController>> mainGunUIController;
    Eng::Ref<WeaponControlUIController> mainGunSubUIController;
    Eng::Ref<Eng::Button> btnNextArmy;
    Eng::Ref<Eng::Button> btnPreviousArmy;

    ArmyController* CurrentArmy() const { return _armyController.get(); }
    // Moves the joystick to the picked soldier and re-serves the fire controls; no soldier hides
    // the panel (the old soldier stays remembered, without the joystick).
    void OnPickCharacterEvent(PickCharacterPayload data);
    // SwapAllyPayload {steered soldier, next}.
    void OnNextArmy();
    // SwapAllyPayload {steered soldier, previous}.
    void OnPreviousArmy();
    // On a press: the steered soldier jumps.
    void OnJump(InputControl::PointerType pointerType);
    // On a press: the steered soldier sits down or stands up.
    void OnSit(InputControl::PointerType pointerType);
    void OnUpdate() override {}

protected:
    // Hides the panel, maps the fire controls by kind, binds the swap buttons, hears picks.
    void Awake() override;
    // Binds the jump and sit buttons.
    void Start() override;
    void OnDestroy() override;

private:
    void SetupEvent();
    void RemoveEvent();

    Eng::Ref<ArmyController> _armyController;
    std::vector<AnimationStateWeapon> _weaponController;
    std::map<IDInventoryItem, Eng::Ref<WeaponControlUIController>> _weaponUIControllers;
};

} // namespace MorvaGames::Ingame::GameCharacter
