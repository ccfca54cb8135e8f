#pragma once
#include "src/front_end/inventory/InventoryCellViewsHolder.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"

#include <string>
#include <vector>

namespace Velk21::Inventory {

// One row of the inventory grid: a header panel (shown on a category's separator row) over the
// row's cell slots. The row's height follows what it shows.
class MyCellGroupViewsHolder {
public:
    Eng::Ref<Eng::GameObject> root;
    Eng::Ref<Eng::ContentSizeFitter> contentSizeFitterComponent;
    Eng::Ref<Eng::Transform> _HeaderPanel;
    Eng::Ref<Eng::Text> _HeaderText;
    // The child "Cells" that holds the slots (the row itself when the template has none).
    Eng::Ref<Eng::Transform> _Cells;
    std::vector<InventoryCellViewsHolder> cells;

    // Adds the height fitter to the row and finds "HeaderPanel", its "HeaderPanelFit/HeaderText"
    // and "Cells".
    void CollectViews(Eng::GameObject& row);
    // Shows the header panel with `text`.
    void ShowHeader(const std::string& text);
    // Hides the header panel.
    void ClearHeader();
};

} // namespace Velk21::Inventory
