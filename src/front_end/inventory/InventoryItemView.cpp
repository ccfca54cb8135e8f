/*
 * Shows one inventory record and hands it back on a tap. Renderer keeps the record and the
 * callback, and OnClickItem, bound in Awake, passes the one to the other, so a tap concerns the
 * record last shown.
 */
#include "src/front_end/inventory/InventoryItemView.h"

#include "src/core/language/LocaleInventoryHelper.h"
#include "src/front_end/inventory/InventoryIcon.h"

#include "engine/l10n/Format.h"

#include <string>

namespace Velk21::Inventory {

void InventoryItemView::Awake() {
    if (btnItem) btnItem->onClick.AddListener(Eng::Event<>::Handler::Bind(this, &InventoryItemView::OnClickItem));
}

void InventoryItemView::Renderer(std::shared_ptr<InventoryItemDataModel> data, ClickCallback callback) {
    // Returns before the callback is taken, so an empty record changes neither the content nor the
    // tap.
    if (!data) return;
    if (callback) actionOnClickItem = std::move(callback);
    dataItem = std::move(data);
    if (txtAmount) txtAmount->SetText(std::to_string(dataItem->Quantity));
    if (txtNameItem)
        txtNameItem->SetText(MorvaGames::LocaleInventoryHelper::GetLocale(Eng::Format("weapon_{0}", dataItem->SubCategoryId)));
    if (imgItem) {
        // A catalogue miss is the all-zero entry: no icon.
        const InventoryConfigDataModel entry =
            inventoryItemDataConfig
                ? inventoryItemDataConfig->GetItem(dataItem->CategoryId, static_cast<IDInventoryItem>(dataItem->SubCategoryId))
                : InventoryConfigDataModel{};
        imgItem->SetSprite(InventoryIcon(entry.iconItem));
    }
}

void InventoryItemView::OnClickItem() {
    // Until Renderer has supplied both a callback and a record, a tap does nothing.
    if (actionOnClickItem && dataItem) actionOnClickItem(dataItem);
}

} // namespace Velk21::Inventory
