/*
 * Turns one side of a battle report into item rows: each Setup overload stores its list, then has
 * NewRow copy the template once per entry and fills the copy.
 */
#include "src/game_data/report_views/BattleReportListView.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

void BattleReportListView::Setup(std::vector<BattleReportDataAllyModel> allyReportData) {
    _allyReportData = std::move(allyReportData);
    for (const auto& entry : _allyReportData)
        if (auto* row = NewRow()) row->Setup(entry.idItem, entry.amount);
}

void BattleReportListView::Setup(std::vector<BattleReportDataEnemyModel> enemyReportData) {
    _enemyReportData = std::move(enemyReportData);
    for (const auto& entry : _enemyReportData)
        if (auto* row = NewRow()) row->Setup(entry.idItem, entry.amount);
}

InventoryStatView* BattleReportListView::NewRow() {
    // Without a template each entry logs this error and gets no row, while the stored list stays
    // readable.
    if (!rowTemplate) {
        Eng::Log::Error("[BattleReportListView] " + gameObject().name() + " has no row template");
        return nullptr;
    }
    // Rows fall back to this view's own transform when content is unset.
    Eng::GameObject* copy = Eng::Instantiate(rowTemplate->gameObject(), content ? content.get() : &transform());
    return copy->GetComponent<InventoryStatView>();
}
