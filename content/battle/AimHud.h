#pragma once
#include "content/battle/BattleContent.h"

#include "engine/core/Transform.h"

namespace Content {

// The gun controls of the battle HUD on `canvas`: tap picking of the player's guns, the attack
// panel (bottom right), the barrel-angle panel (bottom left) and a focus button per ally gun
// (top left). Picking ignores the camera's drag surface named `dragSurfaceName`.
void BuildAimHud(Eng::Transform& canvas, const BattleSceneData& data, const std::string& dragSurfaceName);

} // namespace Content
