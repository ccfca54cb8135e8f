#pragma once
#include "src/battle/control/ScriptingType.h"

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace MorvaGames::Velk21::IngameUICommon {

// The picture the result shows for one cause of a lost battle.
struct LoseCauseImageData {
    ::Velk21::GameBattleController::GameCauseLose gameCauseLose = ::Velk21::GameBattleController::GameCauseLose::TimeOut;
    Eng::Ref<Eng::Sprite> spriteLoseCause;
};

} // namespace MorvaGames::Velk21::IngameUICommon
