#pragma once
#include "src/battle/ammunition/AmmunitionPayloads.h"
#include "src/battle/ammunition/WeaponPayloads.h"
#include "src/game_data/holders/BattleReportDataHolder.h"

#include "engine/core/Component.h"

#include <vector>

namespace Velk21::GameBattleController {

// The battle's two tallies: how much of each required item the player used (from the stock's
// settlement) and how many of each enemy unit the player destroyed. Entries keep the order in
// which their items were first reported.
class GameBattleReportController : public Eng::Behaviour {
public:
    // The entry of the payload's item gains the absolute value of its amount.
    void OnAllyFireEvent(MorvaGames::Velk43::Ammunition::AllyFirePayload payload);
    // An enemy unit destroyed: its entry gains 1, then MissionDestroyEnemyExtraData names it.
    // The player's own losses are not tallied.
    void OnShotDownEvent(MorvaGames::Velk43::Ammunition::ShotDownPayload payload);

    // New lists of the entries, in first-report order.
    std::vector<BattleReportDataAllyModel> GetAllyReportData() const { return _allyReportData; }
    std::vector<BattleReportDataEnemyModel> GetEnemyReportData() const { return _enemyReportData; }

protected:
    // Listens to both reports for the component's lifetime.
    void Awake() override;

private:
    std::vector<BattleReportDataAllyModel> _allyReportData;
    std::vector<BattleReportDataEnemyModel> _enemyReportData;
};

} // namespace Velk21::GameBattleController
