#pragma once
#include "src/game_data/holders/BattleReportDataHolder.h"
#include "src/game_data/report_views/InventoryStatView.h"

#include "engine/core/Component.h"

#include <vector>

// A list of item rows built from one side of a battle report. Each call of Setup appends its
// rows; a view is meant to be set up once.
class BattleReportListView : public Eng::Behaviour {
public:
    // The row copied once per entry.
    Eng::Ref<InventoryStatView> rowTemplate;
    // Where the rows go, in list order.
    Eng::Ref<Eng::Transform> content;

    // One player's-item row per entry, in order; keeps the list as the ally side.
    void Setup(std::vector<BattleReportDataAllyModel> allyReportData);
    // One enemy row per entry, in order; keeps the list as the enemy side.
    void Setup(std::vector<BattleReportDataEnemyModel> enemyReportData);

    const std::vector<BattleReportDataAllyModel>& allyReportData() const { return _allyReportData; }
    const std::vector<BattleReportDataEnemyModel>& enemyReportData() const { return _enemyReportData; }


private:
    InventoryStatView* NewRow();

    std::vector<BattleReportDataAllyModel> _allyReportData;
    std::vector<BattleReportDataEnemyModel> _enemyReportData;
};
