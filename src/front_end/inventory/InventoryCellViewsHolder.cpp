/*
 * Fills one slot of a grid row from a cell model. CollectViews has to run first, because it finds
 * the parts that UpdateViews switches and fills. A tap then travels from the item view through the
 * callback set here to the detail panel.
 */
#include "src/front_end/inventory/InventoryCellViewsHolder.h"

#include "src/front_end/inventory/DetailInventoryItemPanel.h"

namespace Velk21::Inventory {

void InventoryCellViewsHolder::CollectViews(Eng::GameObject& cell) {
    root = &cell;
    layoutElement = cell.GetComponent<Eng::LayoutElement>();
    if (!layoutElement) layoutElement = cell.AddComponent<Eng::LayoutElement>();
    _InventoryItemView = cell.GetComponentInChildren<InventoryItemView>(true);
}

void InventoryCellViewsHolder::SetVisible(bool enabled) {
    // The item view may sit on the slot object itself, in which case this switches the whole slot.
    if (_InventoryItemView) _InventoryItemView->gameObject().SetActive(enabled);
}

void InventoryCellViewsHolder::UpdateViews(const InventoryCellModel& model, const InventoryGridParams* /*parameters*/,
                                           DetailInventoryItemPanel* detailInventoryItemPanel) {
    const bool valid = model.Type == Eng::GridCell::Type::Valid;
    SetVisible(valid);
    if (layoutElement) layoutElement->ignoreLayout = !valid;
    // Fillers and separators carry no record, so there is nothing to render for them.
    if (!valid || !_InventoryItemView) return;
    // The callback outlives neither the panel nor this frame's binding: it checks the panel.
    Eng::Ref<DetailInventoryItemPanel> panel(detailInventoryItemPanel);
    _InventoryItemView->Renderer(model.data, [panel](std::shared_ptr<InventoryItemDataModel> data) {
        if (panel) panel->Renderer(std::move(data));
    });
}

} // namespace Velk21::Inventory
