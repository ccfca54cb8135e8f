#pragma once
// Templates of the buy dialog, the not-enough-currency alert, the toasts, a tooltip and the item
// row of the report lists, and the report pictures behind the catalogue's sprite keys.
#include "src/game_data/report_views/BattleReportListView.h"

#include "engine/core/GameObject.h"

#include <string>

namespace Content {

inline constexpr const char* kPurchaseModalKey = "prefab_purchase_modal";
inline constexpr const char* kNotEnoughCurrencyKey = "prefab_not_enough_currency_modal";
inline constexpr const char* kToastDefaultKey = "prefab_toast_default";
inline constexpr const char* kToastRedKey = "prefab_toast_red";
inline constexpr const char* kTooltipKey = "prefab_tooltip_default";
// The row copied by report lists (an InventoryStatView with picture, name and amount).
inline constexpr const char* kInventoryStatRowKey = "prefab_inventory_stat_row";
// The buy dialog's shade, for the scenes' PurchaseModalContainer.
inline constexpr const char* kPurchaseShadeKey = "prefab_purchase_shade";

// Registers the templates above and, once the catalogues are loaded, the report pictures.
void RegisterWidgetContent();

// A report list of `size` at `at` under `parent`: rows of the item-row template stacked top
// down, 8 units apart.
BattleReportListView* AddBattleReportList(Eng::Transform& parent, const std::string& name, Eng::Vec2 at,
                                          Eng::Vec2 size);

// Adds to `canvas` the buy-dialog container (with its shade; placed just below an
// "AlertContainer" child when there is one, so that alerts open above the dialog), then on top
// a toast strip, a tooltip container and the busy overlay.
void AddWidgetContainers(Eng::Transform& canvas);

} // namespace Content
