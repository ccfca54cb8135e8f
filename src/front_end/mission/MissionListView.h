#pragma once
#include "src/front_end/mission/MissionItemView.h"

#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace Velk21::Feature::Mission {

// The rows of the mission list, one per live mission in list order. Rows are made from the row
// template under this object as needed, reused and never removed; surplus rows are hidden.
class MissionListView : public Eng::Behaviour {
public:
    // An object template carrying a MissionItemView.
    Eng::Ref<MissionItemView> rowTemplate;
    // The rows made so far.
    std::vector<Eng::Ref<MissionItemView>> items;

    // Shows one row per mission. New rows are injected by the nearest scope above this object
    // before they wake, so that their claims can save.
    void RenderList(const std::vector<std::shared_ptr<MissionItemView::MissionBase>>& missions);

private:
    MissionItemView* MakeRow();
};

} // namespace Velk21::Feature::Mission
