/*
 * Keeps a growing pool of mission rows and binds them by index. RenderList first makes rows until
 * there is one per mission, then renders the leading ones and hides the rest; with five rows and
 * three missions, the last two are hidden.
 */
#include "src/front_end/mission/MissionListView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/di/LifetimeScope.h"
#include "engine/log/Log.h"

namespace Velk21::Feature::Mission {

MissionItemView* MissionListView::MakeRow() {
    const MissionItemView* original = rowTemplate.get();
    if (!original) return nullptr;
    auto* scope = gameObject().GetComponentInParent<Eng::DI::LifetimeScope>();
    if (scope && scope->IsBuilt()) return scope->Instantiate(*original, &transform());
    // A row made this way gets no mission holder from a scope, so its OnClickClaim logs an error
    // and refuses.
    Eng::Log::Warning("[MissionListView] '" + gameObject().name() + "' has no built scope above it; its rows cannot claim");
    return Eng::Instantiate(*original, &transform());
}

void MissionListView::RenderList(const std::vector<std::shared_ptr<MissionItemView::MissionBase>>& missions) {
    while (items.size() < missions.size()) {
        MissionItemView* row = MakeRow();
        if (!row) {
            Eng::Log::Error("[MissionListView] '" + gameObject().name() + "' has no row template");
            // Without the break the loop would never end, since items no longer grows; rows made
            // earlier are still rendered below.
            break;
        }
        items.emplace_back(row);
    }
    for (size_t i = 0; i < items.size(); ++i) {
        MissionItemView* row = items[i].get();
        if (!row) continue;
        if (i < missions.size()) {
            row->gameObject().SetActive(true);
            row->RenderView(missions[i]);
        } else {
            row->gameObject().SetActive(false);
        }
    }
}

} // namespace Velk21::Feature::Mission
