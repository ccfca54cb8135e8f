#pragma once
// The soldier panel of a battle: the floating joystick bottom left beside the gun angle control,
// the fire controls (one per gun kind of the player's soldiers, each with its bullets and reload
// ring) with the jump and sit buttons bottom right beside the gun fire button, and the switch to
// the next and previous soldier at the top.
#include "src/battle/characters/CharacterUIController.h"

#include "engine/core/Transform.h"

#include <vector>

namespace Content {

struct SoldierHud {
    MorvaGames::Ingame::GameCharacter::CharacterUIController* panel = nullptr;
    MorvaGames::InputControl::JoystickBase* joystick = nullptr;
    std::vector<MorvaGames::Ingame::GameCharacter::WeaponControlUIController*> fireControls;
    MorvaGames::InputControl::MonoPointerCallback* jump = nullptr;
    MorvaGames::InputControl::MonoPointerCallback* sit = nullptr;
    Eng::Button* next = nullptr;
    Eng::Button* previous = nullptr;
};

// Builds the panel under the battle canvas; hidden until a soldier is picked.
SoldierHud BuildSoldierHud(Eng::Transform& canvas);

} // namespace Content
