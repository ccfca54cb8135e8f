#pragma once
// How a soldier is drawn without art: a figure of simple shapes whose limbs turn at hips and
// shoulders, and the clips that move them (postures, run, jump, throw, put, death, flag).
#include "content/battle/BattleContent.h"
#include "src/battle/characters/ArmyAnimator.h"

#include "engine/render/Renderers.h"

#include <vector>

namespace Content {

struct SoldierFigure {
    Eng::Transform* gunMount = nullptr;  // where the guns sit, at chest height
    Eng::Transform* chest = nullptr;     // origin of the soldier's probes and line of fire
    Eng::SpriteRenderer* torso = nullptr;
    std::vector<Eng::SpriteRenderer*> sprites;
};

// Builds the figure under `graphic` (the part turned to face the travel direction).
SoldierFigure BuildSoldierFigure(Eng::GameObject& graphic, BattleSide side, const std::string& look);

// Fills the clip switcher with the shared clips: Idle and Sit postures, and every action with
// its standing and sitting variants.
void AssignSoldierClips(MorvaGames::Ingame::GameCharacter::ArmyAnimator& animator);

} // namespace Content
