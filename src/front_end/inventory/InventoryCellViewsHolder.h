#pragma once
#include "src/front_end/inventory/InventoryCellModel.h"
#include "src/front_end/inventory/InventoryGridParams.h"
#include "src/front_end/inventory/InventoryItemView.h"

#include "engine/ui/LayoutElement.h"

namespace Velk21::Inventory {

class DetailInventoryItemPanel;

// One cell slot of a grid row: the slot's object, its layout element and its item view.
class InventoryCellViewsHolder {
public:
    Eng::Ref<Eng::GameObject> root;
    Eng::Ref<Eng::LayoutElement> layoutElement;
    Eng::Ref<InventoryItemView> _InventoryItemView;

    // Takes the slot's layout element (added when missing) and its InventoryItemView.
    void CollectViews(Eng::GameObject& cell);
    // Shows or hides the item view.
    void SetVisible(bool enabled);
    // An item cell shows its record and selects it in `panel` on a tap, taking part in the row's
    // layout; a filler or separator hides and leaves the layout.
    void UpdateViews(const InventoryCellModel& model, const InventoryGridParams* parameters,
                     DetailInventoryItemPanel* detailInventoryItemPanel);
};

} // namespace Velk21::Inventory
