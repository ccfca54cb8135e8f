#pragma once
#include "src/battle/control/CommonBattleScripting.h"
#include "src/battle/control/GameBattleLogicController.h"

namespace Velk21::GameBattleController {

// The battle scene's logic: names the battle it plays, builds the stock, sets Ready and starts
// the intro and phases.
class CommonBattleLogicController : public GameBattleLogicController {
public:
    Eng::Ref<CommonBattleScripting> commonBattleScripting;
    IDMapBattle iDBattle = IDMapBattle::None; // the battle this scene plays (editor)

protected:
    // Base start, battle named, stock built, Ready, state setter handed over, intro started.
    void Start() override;
    void OnTimeOut() override;
};

} // namespace Velk21::GameBattleController
